/*
 * Converts number lists to dash-joined text and back, dropping unreadable pieces instead of
 * failing.
 */
#include "game/progress/pref_list.h"

#include <charconv>

std::optional<std::string> encodePrefList(const std::vector<int>& list) {
    if (list.empty()) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        // [3, -1] would become "3--1" and read back as [3, 1], so the whole list is refused.
        if (list[i] < 0) return std::nullopt;
        if (i > 0) text += '-';
        text += std::to_string(list[i]);
    }
    return text;
}

std::vector<int> decodePrefList(std::string_view text) {
    std::vector<int> list;
    size_t begin = 0;
    // The last piece sets begin to size + 1, which ends the loop.
    while (begin <= text.size()) {
        size_t end = text.find('-', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(begin, end - begin);
        int value = 0;
        const bool digitsOnly = !piece.empty() && piece.find_first_not_of("0123456789") == std::string_view::npos;
        if (digitsOnly) {
            auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // 2147483648 overflows int, so from_chars reports an error and the piece is skipped.
            if (ec == std::errc() && p == piece.data() + piece.size()) list.push_back(value);
        }
        begin = end + 1;
    }
    return list;
}
