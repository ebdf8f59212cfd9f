/*
 * Maps an item's kind to its name and reactions through a constant table, so adding a kind means
 * adding a row at the matching position. The order of rows has to follow the enum's numbers, since
 * nothing in a row repeats its number.
 */
#include "game/elements/item_kinds.h"

#include <array>

#include "game/elements/items_control.h"

namespace item_kinds {

namespace {

// Indexed by the kind's number.
constexpr std::array<Row, 19> kRows{{
    {"(none)", nullptr, nullptr},                      // 0
    {"Invisible", &takeInvisible, nullptr},            // 1
    {"FallingItem", &springFalling, nullptr},          // 2
    {"InvisibleTrap", &springInvisibleTrap, nullptr},  // 3
    {"GiantItem", nullptr, &touchGiant},               // 4
    {"ChangeAllToCoin", &takeChangeAllToCoin, nullptr},  // 5
    {"BombItem", &takeBomb, nullptr},                  // 6
    {"Chuy", &springChuy, nullptr},                    // 7
    {"HideandSeekGround", &springHideandSeek, nullptr},  // 8
    {"GiantMushroom", nullptr, nullptr},               // 9: glides by its tween and ChangePos
    {"Movingtrap", &springMovingtrap, nullptr},        // 10
    {"FlipItem", &takeFlip, nullptr},                  // 11
    {"GrowthItem", nullptr, &touchGrowth},             // 12
    {"ChangePosWinflag", &springWinflag, nullptr},     // 13
    {"ActiveEnemy", &springActiveEnemy, nullptr},      // 14
    {"Ta", &springTa, nullptr},                        // 15
    {"Sung", &takeSung, nullptr},                      // 16
    {"Key", &takeKey, nullptr},                        // 17
    {"BuffHP", &takeBuffHP, nullptr},                  // 18
}};

}  // namespace

// The cast to an unsigned type lets one comparison cover both ends: -1 becomes a huge value and 19
// equals the table size, so both fall back to row 0, whose null reactions do nothing.
const Row& row(itemTypes kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kRows.size() ? kRows[i] : kRows[0];
}

}  // namespace item_kinds
