#pragma once
// The text form of the number lists kept in the key-value store: decimal
// numbers joined by "-", e.g. [0, 3, 12] <-> "0-3-12".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// "0-3-12" for [0, 3, 12]; nothing for a list that has no text form (empty,
/// or holding a negative number, which the "-" separator cannot carry).
std::optional<std::string> encodePrefList(const std::vector<int>& list);

/// Every piece between "-" as a decimal 32-bit number, in order, repeats kept.
/// Pieces that are not such a number (the game never writes them) are skipped.
std::vector<int> decodePrefList(std::string_view text);
