#pragma once
// A quick reader of well-formed JSON into the library's tree: content files
// are read at every start, and the library's own reader spends most of a
// start's parsing time on one character at a time. It accepts exactly what
// the checked reader accepts (json_read.h) and builds the same tree; anything
// else it leaves to that reader, which then names the problem.
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// True with `out` set when `text` is one JSON value (strict: nothing but
/// spaces around it, UTF-8 strings) nested at most `maxDepth` deep, with no key
/// twice in one object and every number within a double. False otherwise,
/// with `out` in no particular state.
bool scanJson(std::string_view text, nlohmann::json& out, int maxDepth);

}  // namespace eng
