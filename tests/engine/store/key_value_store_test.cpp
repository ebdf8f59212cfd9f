/*
 * Exercises the key-value store through its public calls and checks the outcome by separate means:
 * raw file bytes, a second SQLite connection and an integrity check. A shared table of awkward
 * entries feeds write(), which picks the setter from the value's type, and expectStored(), which
 * reads the key back through each typed getter. Every fixture test gets its own temporary folder
 * and a cleared log, so leftovers from another test cannot satisfy it. Before a second store opens
 * the same folder, the first is destroyed or switched to memory, so the second one shows what
 * reached the file.
 */
#include "engine/store/key_value_store.h"
#include "tests/engine/store/integrity_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <variant>

#include "engine/core/log.h"
#include "tests/engine/store/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so a
// missing copy fails a comparison with non-empty bytes instead of throwing.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. Empty bytes still create the file, with length zero, which
// AnEmptyFileBecomesAStore relies on.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using test::integrityCheck;

using Stored = std::variant<int, float, std::string>;

// The type held in the variant decides which setter write() calls and which getter expectStored()
// expects to succeed.
struct Entry {
    std::string key;
    Stored value;
};

// Keys that would break a store splicing them into SQL, and values at the edges
// of each type.
const std::vector<Entry>& edgeEntries() {
    // Keys must stay unique: the round-trip test writes the whole table before it reads any of it,
    // so a repeated key would replace the earlier value. The text with a NUL inside needs its
    // explicit length of 3, since a plain literal would end at "a".
    static const std::vector<Entry> entries = {
        {"KeyCount", 5},
        {"", 7},
        {"it's", INT_MIN},
        {"\"quoted\"", INT_MAX},
        {"x'); DROP TABLE entries; --", -1},
        {"key = key OR 1=1", 0.1f},
        {"%_*?", -0.0f},
        {"Ünïcødé ключ", std::numeric_limits<float>::infinity()},
        {"line\nbreak", 1e-30f},
        {"LevelPass", std::string("0-3-12")},
        {"empty text", std::string()},
        {"nul inside", std::string("a\0b", 3)},
        {"big", std::string(100000, 'z')},
        {"'; DELETE FROM entries; SELECT '", std::string("Robert'); DROP TABLE entries;--")},
    };
    return entries;
}

// A failed ASSERT returns from this helper only. The calling test is marked as failed but carries
// on with its next statement.
void write(KeyValueStore& store, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value)) {
        ASSERT_TRUE(store.setInt(e.key, *i)) << e.key;
    } else if (const float* f = std::get_if<float>(&e.value)) {
        ASSERT_TRUE(store.setFloat(e.key, *f)) << e.key;
    } else {
        ASSERT_TRUE(store.setString(e.key, std::get<std::string>(e.value))) << e.key;
    }
}

// Reads the entry with every getter: its own type gives the value, the others
// the fallback.
void expectStored(const KeyValueStore& store, const Entry& e) {
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_TRUE(store.hasKey(e.key));
    const int* i = std::get_if<int>(&e.value);
    const float* f = std::get_if<float>(&e.value);
    const std::string* s = std::get_if<std::string>(&e.value);
    // The fallbacks 4242, 42.5 and "fallback" occur nowhere in the tested entries, so a getter
    // that converted a value of another type would be noticed. An int 5 read as a float must give
    // 42.5, not 5.
    EXPECT_EQ(store.getInt(e.key, 4242), i ? *i : 4242);
    const float readFloat = store.getFloat(e.key, 42.5f);
    EXPECT_EQ(readFloat, f ? *f : 42.5f);
    // -0.0f compares equal to 0.0f, so the check above would accept a lost sign. Only the sign bit
    // tells the two apart.
    if (f) {
        EXPECT_EQ(std::signbit(readFloat), std::signbit(*f));
    }
    EXPECT_EQ(store.getString(e.key, "fallback"), s ? *s : "fallback");
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so a message left by an earlier test could otherwise
    // satisfy recentContains().
    void SetUp() override { log::clearRecent(); }
    TempDir dir_;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripAndSurviveReopen) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path()));
        EXPECT_EQ(store.filePath(), dir_.path() / "store.db");
        for (const Entry& e : edgeEntries()) write(store, e);
        for (const Entry& e : edgeEntries()) expectStored(store, e);
    }
    // The inner scope has ended, so the store is destroyed before the file is checked and
    // reopened.
    EXPECT_EQ(integrityCheck(dir_.path() / "store.db"), "ok");
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(dir_.path()));
    for (const Entry& e : edgeEntries()) expectStored(reopened, e);
    // Opening a healthy file must not move it aside as invalid.
    EXPECT_FALSE(fs::exists(dir_.path() / "store.db.corrupt-1"));
}

// A value rewritten every frame costs a commit at most once a second: the
// first write goes out, the ones right after it go with the next ordinary
// write, or at flush() (the app going to the background) or close().
TEST_F(KeyValueStoreTest, FrequentWritesReachTheFileWithinASecondOrWithTheNextWrite) {
    const auto file = dir_.path() / "store.db";
    // Reads through its own read-only connection, so it sees what is committed to the file and not
    // what the store still holds in memory. A failed open, a missing table and a missing row all
    // give -1. The statement is finalized before the close because sqlite3_close refuses while one
    // is outstanding; both calls accept null.
    auto onDisk = [&](const char* key) {
        sqlite3* db = nullptr;
        double v = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_double(st, 0);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    EXPECT_TRUE(store.setFloatSoon("Applovin_TimeRange", 30));
    EXPECT_EQ(onDisk("Applovin_TimeRange"), 30);
    // Nine writes, 29.9 down to 29.1, which must all fall within a second of the first one. They
    // return true although the file still holds 30.
    for (int frame = 1; frame <= 9; ++frame) EXPECT_TRUE(store.setFloatSoon("Applovin_TimeRange", 30 - frame * 0.1f));
    EXPECT_FLOAT_EQ(store.getFloat("Applovin_TimeRange"), 30 - 0.9f);  // read back at once
    EXPECT_EQ(onDisk("Applovin_TimeRange"), 30);
    // Unsaved changes are counted by key, not by write: nine writes to one key leave a count of 1.
    EXPECT_EQ(store.unsavedCount(), 1u);
    ASSERT_TRUE(store.setInt("Coin", 3));  // an ordinary write takes it along
    // The column comes back as a double, so it is narrowed to float before the comparison. The
    // later values, 28.5 and 27.5, are exact in binary and can be compared directly.
    EXPECT_FLOAT_EQ(static_cast<float>(onDisk("Applovin_TimeRange")), 30 - 0.9f);
    EXPECT_TRUE(store.setFloatSoon("Applovin_TimeRange", 28.5f));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk("Applovin_TimeRange"), 28.5f);
    EXPECT_TRUE(store.setFloatSoon("Applovin_TimeRange", 27.5f));
    store.close();
    EXPECT_EQ(onDisk("Applovin_TimeRange"), 27.5f);
    EXPECT_FALSE(store.setFloatSoon("Applovin_TimeRange", std::nanf("")));
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    EXPECT_FALSE(store.hasKey("SoundCheck"));
    EXPECT_EQ(store.getInt("SoundCheck"), 0);
    EXPECT_EQ(store.getInt("CanShowAd", 1), 1);
    EXPECT_EQ(store.getFloat("TimeShowAOA", 10.0f), 10.0f);
    EXPECT_EQ(store.getString("LevelUnLock", "0"), "0");
    EXPECT_EQ(store.getString("LevelUnLock"), "");
}

// The values go from 3 to 2.5 to "text" to 9 under one key. After each write the getter of the
// previous type must give its fallback, so no old value lingers beside the new one.
TEST_F(KeyValueStoreTest, AWriteOfAnotherTypeReplacesTheValue) {
    const std::vector<Entry> writes = {{"k", 3}, {"k", 2.5f}, {"k", std::string("text")}, {"k", 9}};
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    for (const Entry& e : writes) {
        write(store, e);
        expectStored(store, e);
    }
    KeyValueStore reopened;
    // The first store is still in scope, so it is pointed at memory before the second one opens
    // the folder.
    store.open(KeyValueStore::kInMemory);
    ASSERT_TRUE(reopened.open(dir_.path()));
    expectStored(reopened, writes.back());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path()));
        store.setInt("KeyCount", 12);
        store.setString("LevelPass", "0-1");
        store.setFloat("CurrentProgress", 40.0f);
        EXPECT_TRUE(store.deleteKey("LevelPass"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store.deleteKey("never written"));
        EXPECT_FALSE(store.hasKey("LevelPass"));
        EXPECT_EQ(store.getInt("KeyCount"), 12);
    }
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path()));
        EXPECT_FALSE(store.hasKey("LevelPass"));
        EXPECT_EQ(store.getFloat("CurrentProgress"), 40.0f);
        EXPECT_TRUE(store.deleteAll());
        EXPECT_FALSE(store.hasKey("KeyCount"));
        EXPECT_FALSE(store.hasKey("CurrentProgress"));
        // Written after deleteAll() in the same session: the next open must find this key and none
        // of the earlier ones.
        store.setInt("Molandau", 1);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    EXPECT_FALSE(store.hasKey("KeyCount"));
    EXPECT_FALSE(store.hasKey("CurrentProgress"));
    EXPECT_EQ(store.getInt("Molandau"), 1);
}

TEST_F(KeyValueStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    store.setFloat("TimeShowAds", 45.0f);
    EXPECT_FALSE(store.setFloat("TimeShowAds", std::nanf("")));
    EXPECT_EQ(store.getFloat("TimeShowAds"), 45.0f);
    EXPECT_TRUE(log::recentContains("TimeShowAds"));
}

TEST_F(KeyValueStoreTest, MemoryStoresWriteNoFile) {
    // A store that was never opened must behave like one opened in memory, so both go through the
    // same checks.
    KeyValueStore unopened;
    KeyValueStore memory;
    ASSERT_TRUE(memory.open(KeyValueStore::kInMemory));
    for (KeyValueStore* store : {&unopened, &memory}) {
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(store->setInt("KeyCount", 3));
        EXPECT_EQ(store->getInt("KeyCount"), 3);
    }
    // Two memory stores are separate.
    EXPECT_TRUE(unopened.deleteAll());
    EXPECT_EQ(memory.getInt("KeyCount"), 3);
}

TEST_F(KeyValueStoreTest, CurrentFallsBackToAMemoryStore) {
    KeyValueStore& fallback = KeyValueStore::current();
    EXPECT_TRUE(fallback.inMemory());
    {
        KeyValueStore store;
        // The store goes out of scope while it is still the current one. Its destruction must
        // bring the fallback back, or current() would refer to a dead object.
        KeyValueStore::setCurrent(&store);
        EXPECT_EQ(&KeyValueStore::current(), &store);
    }
    EXPECT_EQ(&KeyValueStore::current(), &fallback);
}

// Files found where the store should be that are not a store: each is kept as
// found under a new name and play goes on with a fresh store.
TEST_F(KeyValueStoreTest, InvalidFilesAreMovedAsideAndAFreshStoreOpens) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage) c = static_cast<char>(random());

    // A real store with its table's page overwritten: the header still says SQLite.
    std::string damaged;
    {
        TempDir scratch;
        {
            KeyValueStore store;
            store.open(scratch.path());
            // 200 values of 50 characters make at least 10000 bytes, so the file runs well past
            // the 4096 bytes that are left intact below.
            for (int i = 0; i < 200; ++i) store.setString("k" + std::to_string(i), std::string(50, 'v'));
        }
        damaged = readBytes(scratch.path() / "store.db");
        for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(random());
    }
    // The database is closed before its bytes are read, and they are read before the scratch
    // folder is removed on return.
    const auto foreignDatabase = [](const char* sql) {
        TempDir scratch;
        const fs::path file = scratch.path() / "other.db";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return readBytes(file);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"random bytes", garbage},
        {"text", "KeyCount=5\n"},
        {"damaged pages", damaged},
        {"other tables", foreignDatabase("CREATE TABLE scores (name TEXT, score INT)")},
        {"other layout", foreignDatabase("CREATE TABLE entries (key TEXT, value INT, extra)")},
    };
    const fs::path file = dir_.path() / "store.db";
    // The order matters: the case at index n expects its copy under the number n + 1. Each round
    // overwrites the store file left by the round before.
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        writeBytes(file, cases[n].bytes);
        log::clearRecent();
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path()));
        EXPECT_FALSE(store.inMemory());
        EXPECT_TRUE(log::recentContains("is not a valid store"));
        // Each case leaves its own numbered copy, byte for byte, next to the earlier ones.
        const fs::path kept = dir_.path() / ("store.db.corrupt-" + std::to_string(n + 1));
        EXPECT_EQ(readBytes(kept), cases[n].bytes);
        EXPECT_FALSE(store.hasKey("k1"));
        EXPECT_TRUE(store.setInt("KeyCount", 5));
        KeyValueStore reopened;
        store.open(KeyValueStore::kInMemory);
        ASSERT_TRUE(reopened.open(dir_.path()));
        EXPECT_EQ(reopened.getInt("KeyCount"), 5);
    }
    // The later cases must not have reused or overwritten the first copy.
    EXPECT_EQ(readBytes(dir_.path() / "store.db.corrupt-1"), garbage);
}

TEST_F(KeyValueStoreTest, AnEmptyFileBecomesAStore) {
    writeBytes(dir_.path() / "store.db", "");
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    EXPECT_TRUE(store.setInt("KeyCount", 1));
    // SQLite takes a zero-length file for an empty database, so there is nothing to set aside.
    EXPECT_FALSE(fs::exists(dir_.path() / "store.db.corrupt-1"));
}

// A place that cannot hold the store is left alone; the game goes on with its
// values in memory and tries the place again later.
TEST_F(KeyValueStoreTest, AnUnusableLocationKeepsValuesInMemory) {
    const fs::path fileAsFolder = dir_.path() / "file";
    writeBytes(fileAsFolder, "not a folder");
    const fs::path folderAsStore = dir_.path() / "folder";
    fs::create_directories(folderAsStore / "store.db");
    // In the first case the data folder is itself a plain file; in the second the name store.db is
    // taken by a directory.
    for (const fs::path& dataDir : {fileAsFolder, folderAsStore}) {
        SCOPED_TRACE(dataDir.string());
        log::clearRecent();
        KeyValueStore store;
        EXPECT_FALSE(store.open(dataDir));
        EXPECT_FALSE(store.writable());
        EXPECT_TRUE(log::recentContains("Cannot open the store"));
        // False means the value did not reach a file. It is still readable and counts as one
        // unsaved change.
        EXPECT_FALSE(store.setInt("KeyCount", 2));
        EXPECT_EQ(store.getInt("KeyCount"), 2);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.unsavedCount(), 1u);
    }
    EXPECT_EQ(readBytes(fileAsFolder), "not a folder");
    EXPECT_TRUE(fs::is_directory(folderAsStore / "store.db"));
}

}  // namespace
}  // namespace eng
