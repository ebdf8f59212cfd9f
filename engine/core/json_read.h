#pragma once
// Reading the JSON of content and settings files with limits no real file
// comes near, so a damaged or hostile file gives an error naming it instead of
// exhausting the stack (nesting), giving a number the program cannot hold or
// quietly keeping the second of two values under one key.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// Nesting of objects and lists; shipped files stay under 20.
constexpr int kMaxJsonDepth = 64;

/// "SOURCE: problem".
struct JsonReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Parses `text`; bad syntax, a number past a double ("1e999"), nesting past
/// kMaxJsonDepth or a key given twice in one object throw JsonReadError naming
/// `source` (and for the key, the object's place as a JSON pointer). With `quote` false the
/// message gives only the line and column, never text from the file (which
/// may hold a secret).
nlohmann::json parseJson(std::string_view text, const std::string& source, bool quote = true);

/// parseJson through the library's own reader alone, one character at a time:
/// the reference the quick reader (json_scan.h) is held to, and what gives the
/// message for text the quick reader leaves.
nlohmann::json parseJsonByLibrary(std::string_view text, const std::string& source, bool quote = true);

/// Reads and parses a file; also throws when it is missing, a folder or unreadable.
nlohmann::json readJsonFile(const std::filesystem::path& file, bool quote = true);

}  // namespace eng
