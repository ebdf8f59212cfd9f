#pragma once
// Persistent ints, floats and texts by key, kept in SQLite (DATA/store.db).
//
// A key holds one value: writing any type replaces what the key held, and a
// read of another type than the stored one returns the caller's default (with
// a warning in the log, once per key). Every write is committed before it
// returns, so a process killed at any moment keeps every completed write.
//
// The values of this run live in memory and reads come from there, so a store
// file must not be written by another process while it is open. A write the
// disk refuses (a read-only file or folder, a full disk) still changes the
// value in memory; it stays unsaved and is written with the next write, by
// flush() (at suspend and exit), or never if the disk never takes it. A store
// file that can be read but not written at open is read, so saved progress
// shows, and written once writing works again. Use a store from one thread at
// a time (the main thread).
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
public:
    /// The store's file name inside the data folder.
    static constexpr const char* kFileName = "store.db";
    /// Given to open() instead of a folder: a store that lives in memory only.
    static constexpr const char* kInMemory = ":memory:";

    /// An in-memory store until open() is called.
    KeyValueStore();
    /// close().
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens DATADIR/store.db, creating the folder and the file as needed, or a
    /// memory-only store for kInMemory. A file that is not a valid store is moved
    /// aside to store.db.corrupt-<n> (kept) and a fresh store takes its place.
    /// Returns false, after logging, when the file cannot be written now: what
    /// it holds is read if it can be, and writes are kept in memory and retried.
    /// `vfs` names the SQLite file layer to use (null: SQLite's default).
    bool open(const std::filesystem::path& dataDir, const char* vfs = nullptr);
    /// Writes what is unsaved (logging what the disk would not take) and leaves
    /// an empty memory-only store. open() closes first.
    void close();
    /// The store's file, or empty for a memory-only store.
    const std::filesystem::path& filePath() const { return filePath_; }
    bool inMemory() const { return filePath_.empty(); }
    /// True while writes reach the file (or the memory-only store).
    bool writable() const { return inMemory() || db_ != nullptr; }
    /// Keys changed (or removed) in memory that the file does not have yet.
    size_t unsavedCount() const { return unsaved_.size() + (wipeUnsaved_ ? 1 : 0); }

    /// Writes return false, after logging, when the value could not be
    /// committed: it is kept in memory (reads give it) and written later. A
    /// NaN float is refused outright and the key keeps its previous value.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    /// As setFloat, for a value rewritten every frame (a countdown): in memory at
    /// once, on disk with the next write, at flush() or close(), or when a second
    /// has passed since such a write last reached the disk, so a kill loses at
    /// most that second of it. True unless the value is refused or a write due now fails.
    bool setFloatSoon(std::string_view key, float value);

    /// `fallback` when the key is absent or holds another type (or an integer
    /// past 32 bits, or a number past a float's range).
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes the key (kept unsaved like a write when the disk refuses it).
    bool deleteKey(std::string_view key);
    /// Removes every key.
    bool deleteAll();
    /// Writes every unsaved change, reopening the file for writing if needed;
    /// true when nothing is left unsaved.
    bool flush();

    /// The store game code reads through; a memory-only store until one is set.
    static KeyValueStore& current();
    /// `store` becomes current (nullptr: back to the memory-only store). A store
    /// that is destroyed while current stops being current.
    static void setCurrent(KeyValueStore* store);

private:
    using Value = std::variant<long long, double, std::string>;
    enum class OpenResult { Ok, NotAStore, Failed };

    OpenResult openDatabase(const std::string& location, std::string& problem);
    bool readOnly(const std::filesystem::path& file, std::string& problem);
    int loadEntries(std::string& problem);  // an SQLite result code
    void closeDatabase();
    void reset();
    bool change(std::string_view key, const Value* value);
    // The change in memory, marked unsaved.
    void remember(std::string_view key, const Value* value);
    bool writeUnsaved(std::string& problem);
    bool bindAndRun(std::string_view key, const Value* value, std::string& problem);
    bool runWrite(sqlite3_stmt* statement, std::string& problem);
    void noteFailure(const std::string& what, const std::string& problem);
    const Value* find(std::string_view key) const;
    void warnOnce(std::string_view key, const std::string& what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* setStatement_ = nullptr;
    sqlite3_stmt* deleteStatement_ = nullptr;
    sqlite3_stmt* deleteAllStatement_ = nullptr;
    std::filesystem::path filePath_;
    std::string vfs_;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> entries_;
    // Changed in memory, not yet in the file: a key present in entries_ is to
    // be written, an absent one deleted; a wipe goes first.
    std::set<std::string, std::less<>> unsaved_;
    bool wipeUnsaved_ = false;
    bool failing_ = false;  // the last attempt to write failed (logged once)
    std::chrono::steady_clock::time_point lastReopen_{};
    std::chrono::steady_clock::time_point lastSoonWrite_{};
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
