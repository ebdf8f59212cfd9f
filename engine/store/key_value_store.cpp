#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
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


// "file:" URI of a path for a read-only open: the characters a URI gives a
// meaning to are escaped.
std::string readOnlyUri(const std::filesystem::path& file, bool immutable) {
    static const char* hex = "0123456789abcdef";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += "?mode=ro";
    if (immutable) uri += "&immutable=1";
    return uri;
}

std::string describe(const std::variant<long long, double, std::string>& value) {
    std::string out;
    if (const auto* i = std::get_if<long long>(&value)) {
        out = "the integer ";
        out += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        out = "the real number ";
        out += std::to_string(*d);
    } else {
        const std::string& text = std::get<std::string>(value);
        out = "the text \"";
        out.append(text, 0, 40);
        out += text.size() > 40 ? "...\"" : "\"";
    }
    return out;
}

// Reopening a file that refused to open costs a few file operations: writes
// try it at most this often; flush() always does.
constexpr std::chrono::seconds kReopenInterval{1};
// setFloatSoon() writes reach the disk at most this often (each is a commit).
constexpr std::chrono::seconds kSoonInterval{1};

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    close();
    if (g_current == this) g_current = nullptr;
}

void KeyValueStore::close() {
    if (!flush())
        log::error("Store " + filePath_.string() + ": " + std::to_string(unsavedCount()) +
                   " changes could not be written and are lost");
    reset();
}

KeyValueStore& KeyValueStore::current() {
    static KeyValueStore memoryStore;
    return g_current ? *g_current : memoryStore;
}

void KeyValueStore::setCurrent(KeyValueStore* store) { g_current = store; }

void KeyValueStore::reset() {
    closeDatabase();
    entries_.clear();
    unsaved_.clear();
    wipeUnsaved_ = false;
    failing_ = false;
    warned_.clear();
    filePath_.clear();
}

bool KeyValueStore::open(const std::filesystem::path& dataDir, const char* vfs) {
    close();
    vfs_ = vfs ? vfs : "";
    if (dataDir == kInMemory) return true;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kFileName;
    filePath_ = file;

    std::string problem;
    OpenResult result = openDatabase(file.string(), problem);
    bool unreadable = false;
    if (result == OpenResult::NotAStore) {
        closeDatabase();
        std::string moveProblem;
        const std::filesystem::path kept = moveAside(file, moveProblem);
        if (kept.empty()) {
            problem = "not a valid store (" + problem + ") and it could not be moved aside (" + moveProblem + ")";
            unreadable = true;
        } else {
            log::error("Store " + file.string() + " is not a valid store (" + problem + "); moved it to " +
                       kept.string() + " and started a fresh store");
            result = openDatabase(file.string(), problem);
        }
    }
    if (result == OpenResult::Ok) {
        if (loadEntries(problem) == SQLITE_OK) return true;
        entries_.clear();
    }
    closeDatabase();
    // Not writable now: show what the file holds and keep changes for later.
    std::string readProblem = "not read";
    if (!unreadable && readOnly(file, readProblem)) {
        log::error("Store " + file.string() + " cannot be written (" + problem + "); read " +
                   std::to_string(entries_.size()) + " values from it, keeping changes in memory until it can");
    } else {
        entries_.clear();
        log::error("Cannot open the store " + file.string() + " (" + problem + "; reading: " + readProblem +
                   "); keeping progress in memory and trying the file again at the next write");
    }
    failing_ = true;
    return false;
}

KeyValueStore::OpenResult KeyValueStore::openDatabase(const std::string& location, std::string& problem) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(location.c_str(), &db_, flags, vfs_.empty() ? nullptr : vfs_.c_str());
    if (code != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // SQLite falls back to reading when the file may not be written.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = "the file is read-only";
        return OpenResult::Failed;
    }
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
    // A new store is made without waiting for the disk: it holds nothing yet, and
    // one cut short is found broken at the next start and made afresh.
    if (tableSql.empty() && !queryText(db_, "PRAGMA synchronous=OFF", text, code, problem)) return fail(code);
    if (!queryText(db_, "PRAGMA journal_mode=WAL", text, code, problem)) return fail(code);
    if (text != "wal") log::warning("Store " + location + " runs in journal mode " + text);
    if (tableSql.empty() && !queryText(db_, kCreateTable, text, code, problem)) return fail(code);
    if (!queryText(db_, "PRAGMA synchronous=NORMAL", text, code, problem)) return fail(code);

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
    return OpenResult::Ok;
}

bool KeyValueStore::readOnly(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "there is no store file";
        return false;
    }
    // A log that cannot be opened beside the file (a read-only folder) leaves
    // only the immutable read, which sees what the last checkpoint wrote.
    for (const bool immutable : {false, true}) {
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        int code = sqlite3_open_v2(readOnlyUri(file, immutable).c_str(), &db_, flags,
                                   vfs_.empty() ? nullptr : vfs_.c_str());
        std::string tableSql;
        bool ok = code == SQLITE_OK &&
                  queryText(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'entries'",
                            tableSql, code, problem);
        if (ok && !tableSql.empty() && tableSql != kCreateTable) {
            problem = "unexpected table layout: " + tableSql;
            ok = false;
        }
        if (ok && !tableSql.empty()) ok = loadEntries(problem) == SQLITE_OK;
        if (code != SQLITE_OK && problem.empty()) problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        closeDatabase();
        if (ok) return true;
        entries_.clear();
    }
    return false;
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
            default:
                // Not written by this store; reads give the default.
                log::warning("Store: \"" + key + "\" holds no value this store writes; it reads as absent");
                break;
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
}

bool KeyValueStore::runWrite(sqlite3_stmt* statement, std::string& problem) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE && (code & 0xff) == SQLITE_READONLY) {
        // The file turned read-only under us: a retry opens it afresh.
        closeDatabase();
    }
    return code == SQLITE_DONE;
}

bool KeyValueStore::bindAndRun(std::string_view key, const Value* value, std::string& problem) {
    sqlite3_stmt* statement = value ? setStatement_ : deleteStatement_;
    sqlite3_bind_text(statement, 1, textOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!value) {
    } else if (const auto* i = std::get_if<long long>(value)) {
        sqlite3_bind_int64(statement, 2, *i);
    } else if (const auto* d = std::get_if<double>(value)) {
        sqlite3_bind_double(statement, 2, *d);
    } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return runWrite(statement, problem);
}

bool KeyValueStore::writeUnsaved(std::string& problem) {
    // Several changes go in one transaction, so the file never holds half of them.
    const bool several = unsaved_.size() + (wipeUnsaved_ ? 1 : 0) > 1;
    const auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        problem = std::string(sql) + ": " + sqlite3_errmsg(db_);
        return false;
    };
    bool ok = !several || exec("BEGIN IMMEDIATE");
    if (ok && wipeUnsaved_) ok = runWrite(deleteAllStatement_, problem);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = db_ && bindAndRun(*it, find(*it), problem);
    if (ok && several) ok = exec("COMMIT");
    if (!ok) {
        if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    unsaved_.clear();
    wipeUnsaved_ = false;
    return true;
}

void KeyValueStore::noteFailure(const std::string& what, const std::string& problem) {
    if (failing_) return;  // said once until writing works again
    failing_ = true;
    log::error("Store " + filePath_.string() + ": " + what + " failed (" + problem + "); keeping " +
               std::to_string(unsavedCount()) + " changes in memory and writing them when the file takes them");
}

bool KeyValueStore::flush() {
    if (unsaved_.empty() && !wipeUnsaved_) return true;
    if (inMemory()) {
        unsaved_.clear();
        wipeUnsaved_ = false;
        return true;
    }
    std::string problem;
    if (!db_) {
        if (openDatabase(filePath_.string(), problem) != OpenResult::Ok) {
            closeDatabase();
            noteFailure("opening for writing", problem);
            return false;
        }
    }
    const size_t count = unsavedCount();
    if (!writeUnsaved(problem)) {
        noteFailure("writing", problem);
        return false;
    }
    if (failing_) {
        failing_ = false;
        log::info("Store " + filePath_.string() + ": writes work again; wrote the " + std::to_string(count) +
                  " changes kept in memory");
    }
    return true;
}

void KeyValueStore::remember(std::string_view key, const Value* value) {
    if (value) {
        auto it = entries_.find(key);
        if (it == entries_.end()) entries_.emplace(std::string(key), *value);
        else it->second = *value;
    } else if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
    }
    if (!unsaved_.contains(key)) unsaved_.emplace(key);
}

bool KeyValueStore::change(std::string_view key, const Value* value) {
    remember(key, value);
    if (!db_ && !inMemory()) {
        // Closed after a failure: reopening is tried now and then, and at flush().
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReopen_ < kReopenInterval) return false;
        lastReopen_ = now;
    }
    return flush();
}

bool KeyValueStore::setFloatSoon(std::string_view key, float value) {
    const auto now = std::chrono::steady_clock::now();
    if (std::isnan(value) || now - lastSoonWrite_ >= kSoonInterval) {
        lastSoonWrite_ = now;
        return setFloat(key, value);  // refused there when not a number
    }
    const Value v = static_cast<double>(value);
    remember(key, &v);
    return true;
}

bool KeyValueStore::setInt(std::string_view key, int value) {
    const Value v = static_cast<long long>(value);
    return change(key, &v);
}

bool KeyValueStore::setFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would read back as absent.
    if (std::isnan(value)) {
        log::error("Store write of \"" + std::string(key) + "\" refused: not a number");
        return false;
    }
    const Value v = static_cast<double>(value);
    return change(key, &v);
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    const Value v = std::string(value);
    return change(key, &v);
}

const KeyValueStore::Value* KeyValueStore::find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void KeyValueStore::warnOnce(std::string_view key, const std::string& what) const {
    if (warned_.contains(key)) return;
    warned_.emplace(key);
    log::warning("Store: \"" + std::string(key) + "\" " + what);
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    const auto* i = std::get_if<long long>(value);
    if (i && *i >= INT_MIN && *i <= INT_MAX) return static_cast<int>(*i);
    warnOnce(key, "holds " + describe(*value) + (i ? ", past a 32-bit integer" : ", not an integer") + "; read as " +
                      std::to_string(fallback));
    return fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    const auto* d = std::get_if<double>(value);
    if (d && (!std::isfinite(*d) || std::fabs(*d) <= std::numeric_limits<float>::max())) return static_cast<float>(*d);
    warnOnce(key, "holds " + describe(*value) + (d ? ", past a float's range" : ", not a real number") +
                      "; read as " + std::to_string(fallback));
    return fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    const Value* value = find(key);
    if (!value) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    warnOnce(key, "holds " + describe(*value) + ", not a text; read as \"" + std::string(fallback) + "\"");
    return std::string(fallback);
}

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool KeyValueStore::deleteKey(std::string_view key) { return change(key, nullptr); }

bool KeyValueStore::deleteAll() {
    entries_.clear();
    unsaved_.clear();
    wipeUnsaved_ = true;
    return flush();
}

}  // namespace eng
