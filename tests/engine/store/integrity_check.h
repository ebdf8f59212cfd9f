/*
 * Opens an existing store file, has SQLite check it and returns the first row of the report, or an
 * error text if that fails.
 */
#pragma once
// SQLite's own verdict on a store file: "ok" when it is intact.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace test {

inline std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        result = sqlite3_step(statement) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    // A failed open can still leave a handle, so both paths close it.
    sqlite3_close(db);
    return result;
}

}  // namespace test
