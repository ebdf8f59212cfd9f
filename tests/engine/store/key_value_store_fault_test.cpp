// A disk that refuses writes (full, or read-only) and a store holding values
// of the wrong kind: nothing the run has shown is lost, nothing reads as
// something else.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "tests/engine/store/failing_vfs.h"
#include "tests/engine/store/integrity_check.h"
#include "tests/engine/store/temp_dir.h"

namespace eng {
namespace {

using test::FailingVfs;
using Mode = FailingVfs::Mode;

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override { log::clearRecent(); }
    // A store file holding `passed` levels and `keys` keys, written normally.
    void seed(const std::string& passed, int keys) {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path(), FailingVfs::kName));
        store.setString("LevelPass", passed);
        store.setInt("KeyCount", keys);
        store.setFloat("CurrentProgress", 40.0f);
    }
    TempDir dir_;
    FailingVfs vfs_;
};

TEST_F(StoreFaultTest, AFullDiskKeepsWritesInMemoryAndWritesThemWhenSpaceReturns) {
    seed("0-1", 2);
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path(), FailingVfs::kName));
        vfs_.set(Mode::DiskFull);
        // A first win: two keys and the level booked, as the game writes them.
        EXPECT_FALSE(store.setInt("KeyCount", store.getInt("KeyCount") + 2));
        EXPECT_FALSE(store.setString("LevelPass", store.getString("LevelPass") + "-2"));
        EXPECT_FALSE(store.deleteKey("CurrentProgress"));
        EXPECT_GT(vfs_.refusals(), 0);
        EXPECT_EQ(store.getInt("KeyCount"), 4);
        EXPECT_EQ(store.getString("LevelPass"), "0-1-2");
        EXPECT_FALSE(store.hasKey("CurrentProgress"));
        EXPECT_EQ(store.unsavedCount(), 3u);
        EXPECT_TRUE(log::recentContains("keeping"));
        EXPECT_FALSE(store.flush());

        // Space again: the next write carries every change kept so far.
        vfs_.set(Mode::Works);
        EXPECT_TRUE(store.setInt("DeathCount", 1));
        EXPECT_EQ(store.unsavedCount(), 0u);
        EXPECT_TRUE(log::recentContains("writes work again"));
    }
    EXPECT_EQ(::test::integrityCheck(dir_.path() / "store.db"), "ok");
    KeyValueStore restarted;
    ASSERT_TRUE(restarted.open(dir_.path(), FailingVfs::kName));
    EXPECT_EQ(restarted.getInt("KeyCount"), 4);
    EXPECT_EQ(restarted.getString("LevelPass"), "0-1-2");
    EXPECT_EQ(restarted.getInt("DeathCount"), 1);
    EXPECT_FALSE(restarted.hasKey("CurrentProgress"));
}

// The disk stays full until the run ends: the file keeps what was written
// before, intact, and the changes kept in memory go out at exit if it frees up.
TEST_F(StoreFaultTest, ChangesKeptInMemoryGoOutAtExitOrLeaveTheFileAsItWas) {
    seed("0-1", 2);
    for (const bool freedBeforeExit : {false, true}) {
        SCOPED_TRACE(freedBeforeExit ? "space freed before exit" : "full until exit");
        {
            KeyValueStore store;
            ASSERT_TRUE(store.open(dir_.path(), FailingVfs::kName));
            vfs_.set(Mode::DiskFull);
            store.setInt("KeyCount", 9);
            store.deleteAll();
            store.setInt("Molandau", 1);
            if (freedBeforeExit) vfs_.set(Mode::Works);
        }
        vfs_.set(Mode::Works);
        EXPECT_EQ(::test::integrityCheck(dir_.path() / "store.db"), "ok");
        KeyValueStore restarted;
        ASSERT_TRUE(restarted.open(dir_.path(), FailingVfs::kName));
        EXPECT_EQ(restarted.getInt("KeyCount", -1), freedBeforeExit ? -1 : 2);
        EXPECT_EQ(restarted.getInt("Molandau"), freedBeforeExit ? 1 : 0);
    }
}

// A store that can be read but not written at start (a read-only file or
// folder): saved progress shows, play goes on, and the changes are written
// once the file can be written.
TEST_F(StoreFaultTest, AReadOnlyStoreShowsSavedProgressAndIsWrittenLater) {
    std::string forty = "0";
    for (int level = 1; level <= 40; ++level) forty += "-" + std::to_string(level);
    seed(forty, 80);
    vfs_.set(Mode::ReadOnly);
    KeyValueStore store;
    EXPECT_FALSE(store.open(dir_.path(), FailingVfs::kName));
    EXPECT_FALSE(store.writable());
    EXPECT_TRUE(log::recentContains("cannot be written"));
    EXPECT_EQ(store.getString("LevelPass"), forty);
    EXPECT_EQ(store.getInt("KeyCount"), 80);
    EXPECT_EQ(store.getFloat("CurrentProgress"), 40.0f);

    EXPECT_FALSE(store.setString("LevelPass", forty + "-41"));
    EXPECT_FALSE(store.setInt("KeyCount", 82));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("KeyCount"), 82);

    vfs_.set(Mode::Works);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.writable());
    EXPECT_TRUE(store.setInt("DeathCount", 3));
    KeyValueStore restarted;
    store.open(KeyValueStore::kInMemory);
    ASSERT_TRUE(restarted.open(dir_.path(), FailingVfs::kName));
    EXPECT_EQ(restarted.getString("LevelPass"), forty + "-41");
    EXPECT_EQ(restarted.getInt("KeyCount"), 82);
    EXPECT_EQ(restarted.getInt("DeathCount"), 3);
    EXPECT_EQ(restarted.getFloat("CurrentProgress"), 40.0f);
}

// No store file yet and a folder that takes none: an empty store in memory
// until the folder can be written, then a file with everything.
TEST_F(StoreFaultTest, AFolderThatTakesNoFileGetsOneWhenItCan) {
    vfs_.set(Mode::ReadOnly);
    KeyValueStore store;
    EXPECT_FALSE(store.open(dir_.path(), FailingVfs::kName));
    EXPECT_FALSE(store.setInt("KeyCount", 2));
    EXPECT_EQ(store.getInt("KeyCount"), 2);
    vfs_.set(Mode::Works);
    EXPECT_TRUE(store.flush());
    KeyValueStore restarted;
    store.open(KeyValueStore::kInMemory);
    ASSERT_TRUE(restarted.open(dir_.path(), FailingVfs::kName));
    EXPECT_EQ(restarted.getInt("KeyCount"), 2);
}

// Values of the wrong kind in the file (another program, a hand edit): each
// reads as the caller's default, with one warning naming the key.
TEST_F(StoreFaultTest, GarbageReadsAsTheDefaultWithAWarning) {
    {
        sqlite3* db = nullptr;
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir_.path()));
        store.setInt("placeholder", 0);
        ASSERT_EQ(sqlite3_open((dir_.path() / "store.db").c_str(), &db), SQLITE_OK);
        const char* sql =
            "INSERT OR REPLACE INTO entries VALUES ('KeyCount', 'lots');"
            "INSERT OR REPLACE INTO entries VALUES ('DeathCount', 4294967301);"
            "INSERT OR REPLACE INTO entries VALUES ('CurrentProgress', 1e300);"
            "INSERT OR REPLACE INTO entries VALUES ('LevelPass', 12);"
            "INSERT OR REPLACE INTO entries VALUES ('TimeShowAds', x'00ff');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        store.open(KeyValueStore::kInMemory);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    struct Case {
        const char* key;
        const char* warning;
        bool readsDefault;
    };
    const Case cases[] = {
        {"KeyCount", "\"KeyCount\" holds the text \"lots\", not an integer; read as 0", store.getInt("KeyCount") == 0},
        {"DeathCount", "\"DeathCount\" holds the integer 4294967301, past a 32-bit integer; read as 0",
         store.getInt("DeathCount") == 0},
        {"CurrentProgress", "\"CurrentProgress\" holds the real number", store.getFloat("CurrentProgress") == 0},
        {"LevelPass", "\"LevelPass\" holds the integer 12, not a text; read as \"0\"",
         store.getString("LevelPass", "0") == "0"},
        {"TimeShowAds", "\"TimeShowAds\" holds no value", store.getFloat("TimeShowAds", 45) == 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.readsDefault);
        EXPECT_TRUE(log::recentContains(c.warning));
    }
    // Once per key, not at every read.
    log::clearRecent();
    store.getInt("KeyCount");
    EXPECT_FALSE(log::recentContains("KeyCount"));
    // Writing a good value mends the key.
    EXPECT_TRUE(store.setInt("KeyCount", 3));
    EXPECT_EQ(store.getInt("KeyCount"), 3);
}

}  // namespace
}  // namespace eng
