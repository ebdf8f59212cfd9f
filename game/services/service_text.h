#pragma once
// Texts of the services' log lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A float in its shortest round-trip form: 2 -> "2", 0.5 -> "0.5".
std::string floatText(float value);
/// A Unix time as "2023-11-14 22:13:20 UTC".
std::string utcText(double unixSeconds);
/// A decimal integer: an optional sign and digits, nothing else, within range.
std::optional<int32_t> parseDecimalInt32(std::string_view text);
std::optional<int64_t> parseDecimalInt64(std::string_view text);
