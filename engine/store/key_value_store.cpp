#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

KeyValueStore* g_current = nullptr;

// Entries of any type under one key; the value column has no declared type, so
// SQLite keeps each value's own storage class (integer, real or text).
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// A read of an empty std::string_view may give a null pointer, which SQLite
// would bind as NULL rather than as an empty text.
const char* textOrEmpty(std::string_view s) { return s.data() ? s.data() : ""; }

bool isNotAStore(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that yields at most one text cell; false with `problem` set on error.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& code, std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            out.clear();
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) problem = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return code == SQLITE_OK;
}

// The first free name store.db.corrupt-<n>; the file and its journal files move
// together so the kept copy can still be opened as it was.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = file;
        target += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            problem = ec.message();
            return {};
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path journal = file;
            journal += suffix;
            std::filesystem::path journalTarget = target;
            journalTarget += suffix;
            if (std::filesystem::exists(journal, ec)) std::filesystem::rename(journal, journalTarget, ec);
            if (ec) {
                // A stale journal left behind would be replayed into the fresh store.
                problem = "cannot move " + journal.string() + ": " + ec.message();
                return {};
            }
        }
        return target;
    }
    problem = "no free name to move it to";
    return {};
}

}  // namespace

KeyValueStore::KeyValueStore() { openMemoryFallback(); }

KeyValueStore::~KeyValueStore() {
    closeDatabase();
    if (g_current == this) g_current = nullptr;
}

KeyValueStore& KeyValueStore::current() {
    static KeyValueStore memoryStore;
    return g_current ? *g_current : memoryStore;
}

void KeyValueStore::setCurrent(KeyValueStore* store) { g_current = store; }

bool KeyValueStore::open(const std::filesystem::path& dataDir) {
    closeDatabase();
    if (dataDir == kInMemory) {
        openMemoryFallback();
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kFileName;

    std::string problem;
    OpenResult result = openDatabase(file.string(), problem);
    if (result == OpenResult::NotAStore) {
        closeDatabase();
        std::string moveProblem;
        const std::filesystem::path kept = moveAside(file, moveProblem);
        if (kept.empty()) {
            log::error("Store " + file.string() + " is not a valid store (" + problem +
                       ") and could not be moved aside (" + moveProblem + "); keeping progress in memory");
            openMemoryFallback();
            return false;
        }
        log::error("Store " + file.string() + " is not a valid store (" + problem + "); moved it to " +
                   kept.string() + " and started a fresh store");
        result = openDatabase(file.string(), problem);
    }
    if (result != OpenResult::Ok) {
        closeDatabase();
        log::error("Cannot open the store " + file.string() + " (" + problem + "); keeping progress in memory");
        openMemoryFallback();
        return false;
    }
    filePath_ = file;
    return true;
}

KeyValueStore::OpenResult KeyValueStore::openDatabase(const std::string& location, std::string& problem) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(location.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    const auto fail = [&](int c) { return isNotAStore(c) ? OpenResult::NotAStore : OpenResult::Failed; };

    std::string text;
    // Only reads until the file is known to be a store, so a foreign file is
    // moved aside exactly as it was found. The first read of a file that is not
    // a database fails here.
    if (!queryText(db_, "PRAGMA quick_check", text, code, problem)) return fail(code);
    if (text != "ok") {
        problem = "quick_check: " + text;
        return OpenResult::NotAStore;
    }
    std::string tableSql;
    if (!queryText(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'entries'", tableSql, code,
                   problem)) {
        return fail(code);
    }
    if (tableSql.empty()) {
        if (!queryText(db_, "SELECT name FROM sqlite_master LIMIT 1", text, code, problem)) return fail(code);
        if (!text.empty()) {
            problem = "it holds other tables";
            return OpenResult::NotAStore;
        }
    } else if (tableSql != kCreateTable) {
        problem = "unexpected table layout: " + tableSql;
        return OpenResult::NotAStore;
    }

    // Small pages for a new store: each write appends whole pages to the log and
    // the entries are a few bytes each. Only takes effect before the log is on.
    if (tableSql.empty() && !queryText(db_, "PRAGMA page_size=1024", text, code, problem)) return fail(code);
    if (!queryText(db_, "PRAGMA journal_mode=WAL", text, code, problem)) return fail(code);
    if (text != "wal" && location != kInMemory) log::warning("Store " + location + " runs in journal mode " + text);
    if (!queryText(db_, "PRAGMA synchronous=NORMAL", text, code, problem)) return fail(code);
    if (tableSql.empty() && !queryText(db_, kCreateTable, text, code, problem)) return fail(code);

    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) problem = std::string(sql) + ": " + sqlite3_errmsg(db_);
        return code == SQLITE_OK;
    };
    if (!prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", &setStatement_) ||
        !prepare("DELETE FROM entries WHERE key = ?1", &deleteStatement_) ||
        !prepare("DELETE FROM entries", &deleteAllStatement_)) {
        return fail(code);
    }
    code = loadEntries(problem);
    return code == SQLITE_OK ? OpenResult::Ok : fail(code);
}

int KeyValueStore::loadEntries(std::string& problem) {
    entries_.clear();
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM entries", -1, &statement, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: entries_.emplace(std::move(key), sqlite3_column_int64(statement, 1)); break;
            case SQLITE_FLOAT: entries_.emplace(std::move(key), sqlite3_column_double(statement, 1)); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                entries_.emplace(std::move(key),
                                 std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1))));
                break;
            }
            default: break;  // Not written by this store; reads give the default.
        }
        code = SQLITE_OK;
    }
    if (code != SQLITE_DONE) problem = std::string("reading entries: ") + sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

void KeyValueStore::closeDatabase() {
    for (sqlite3_stmt** statement : {&setStatement_, &deleteStatement_, &deleteAllStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    entries_.clear();
    filePath_.clear();
}

void KeyValueStore::openMemoryFallback() {
    closeDatabase();
    std::string problem;
    if (openDatabase(kInMemory, problem) != OpenResult::Ok) {
        // Only when SQLite cannot even allocate; reads and writes then fail safely.
        log::error("Cannot open a memory store: " + problem);
        closeDatabase();
    }
}

bool KeyValueStore::runWrite(sqlite3_stmt* statement, std::string& problem) {
    if (!statement) {
        problem = "the store is closed";
        return false;
    }
    // Outside a transaction each statement commits on its own before step returns.
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool KeyValueStore::writeValue(std::string_view key, const Value& value) {
    sqlite3_bind_text(setStatement_, 1, textOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<long long>(&value)) {
        sqlite3_bind_int64(setStatement_, 2, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(setStatement_, 2, *d);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(setStatement_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    std::string problem;
    if (!runWrite(setStatement_, problem)) {
        log::error("Store write of \"" + std::string(key) + "\" failed: " + problem);
        return false;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    return true;
}

bool KeyValueStore::setInt(std::string_view key, int value) { return writeValue(key, static_cast<long long>(value)); }

bool KeyValueStore::setFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would read back as absent.
    if (std::isnan(value)) {
        log::error("Store write of \"" + std::string(key) + "\" refused: not a number");
        return false;
    }
    return writeValue(key, static_cast<double>(value));
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    return writeValue(key, std::string(value));
}

const KeyValueStore::Value* KeyValueStore::find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    const Value* value = find(key);
    const auto* i = value ? std::get_if<long long>(value) : nullptr;
    return i ? static_cast<int>(*i) : fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    const Value* value = find(key);
    const auto* d = value ? std::get_if<double>(value) : nullptr;
    return d ? static_cast<float>(*d) : fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    const Value* value = find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(fallback);
}

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool KeyValueStore::deleteKey(std::string_view key) {
    sqlite3_bind_text(deleteStatement_, 1, textOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string problem;
    if (!runWrite(deleteStatement_, problem)) {
        log::error("Store delete of \"" + std::string(key) + "\" failed: " + problem);
        return false;
    }
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

bool KeyValueStore::deleteAll() {
    std::string problem;
    if (!runWrite(deleteAllStatement_, problem)) {
        log::error("Store wipe failed: " + problem);
        return false;
    }
    entries_.clear();
    return true;
}

}  // namespace eng
