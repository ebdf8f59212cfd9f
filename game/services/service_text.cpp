/*
 * Converts floats and Unix times to text, and decimal text to integers, for log lines. The
 * functions share no state, and a conversion to_chars or from_chars refuses comes back as "?" or
 * an empty optional.
 */
#include "game/services/service_text.h"

#include <charconv>
#include <cmath>
#include <ctime>

std::string floatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string utcText(double unixSeconds) {
    // Floor keeps times before 1970 in their own second: -0.5 becomes -1 (23:59:59), where the
    // cast alone would give 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return buffer;
}

namespace {

template <class Int>
std::optional<Int> parseDecimal(std::string_view text) {
    const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string_view digits = signed_ ? text.substr(1) : text;
    // Refuses empty text, a lone sign and "+-5", whose remainder from_chars would otherwise take
    // as -5.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // from_chars takes a minus but no plus.
    const std::string_view parsed = signed_ && text[0] == '+' ? digits : text;
    Int value{};
    auto [end, ec] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    // Out of range fails here: "2147483648" for int32_t.
    if (ec != std::errc() || end != parsed.data() + parsed.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> parseDecimalInt32(std::string_view text) { return parseDecimal<int32_t>(text); }
std::optional<int64_t> parseDecimalInt64(std::string_view text) { return parseDecimal<int64_t>(text); }
