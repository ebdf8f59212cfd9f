#pragma once
// Persistent ints, floats and texts by key, kept in SQLite (DATA/store.db).
//
// A key holds one value: writing any type replaces what the key held, and a
// read of another type than the stored one returns the caller's default. Every
// write is committed before it returns, so a process killed at any moment keeps
// every completed write. Reads come from a write-through copy of the entries
// kept in memory, so a store file must not be written by another process while
// it is open. Use a store from one thread at a time (the main thread).
#include <filesystem>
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
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens DATADIR/store.db, creating the folder and the file as needed, or a
    /// memory-only store for kInMemory. A file that is not a valid store is moved
    /// aside to store.db.corrupt-<n> (kept) and a fresh store takes its place.
    /// Returns false, after logging, when the file could not be used at all; the
    /// store then runs in memory so play goes on.
    bool open(const std::filesystem::path& dataDir);
    /// The open file, or empty in memory.
    const std::filesystem::path& filePath() const { return filePath_; }
    bool inMemory() const { return filePath_.empty(); }

    /// Writes return false, after logging, when the value could not be committed
    /// (or is a NaN float); the key then keeps its previous value.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    /// `fallback` when the key is absent or holds another type.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);
    /// Removes every key.
    bool deleteAll();

    /// The store game code reads through; a memory-only store until one is set.
    static KeyValueStore& current();
    /// `store` becomes current (nullptr: back to the memory-only store). A store
    /// that is destroyed while current stops being current.
    static void setCurrent(KeyValueStore* store);

private:
    using Value = std::variant<long long, double, std::string>;
    enum class OpenResult { Ok, NotAStore, Failed };

    OpenResult openDatabase(const std::string& location, std::string& problem);
    int loadEntries(std::string& problem);  // an SQLite result code
    void closeDatabase();
    void openMemoryFallback();
    bool writeValue(std::string_view key, const Value& value);
    bool runWrite(sqlite3_stmt* statement, std::string& problem);
    const Value* find(std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* setStatement_ = nullptr;
    sqlite3_stmt* deleteStatement_ = nullptr;
    sqlite3_stmt* deleteAllStatement_ = nullptr;
    std::filesystem::path filePath_;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> entries_;
};

}  // namespace eng
