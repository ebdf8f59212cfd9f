/*
 * Holds one constant table that links each block kind to its name and its bottom-hit action, and
 * gives access to it through row. The kind's number is the index, so the order of the rows must
 * follow the values of GroundType. A row left out would still compile: the later kinds would shift
 * by one and the last row would be empty. The actions themselves live with their families and are
 * only pointed to here.
 */
#include "game/elements/ground_kinds.h"

#include <array>

#include "game/elements/special_ground.h"

namespace ground_kinds {

namespace {

// Indexed by the kind's number.
constexpr std::array<Row, 33> kRows{{
    {"(bump only)", nullptr},                            // 0: made at run time
    {"HiddenGround", nullptr},                           // 1: vanishes on contact, never bumps
    {"InvisibleGround", nullptr},                        // 2
    {"InvisibleSpawnEnemy", &hitInvisibleSpawnEnemy},    // 3
    {"BreakGround", nullptr},                            // 4: the stand timer breaks it
    {"itemInvisibleGround", &hitItemInvisible},          // 5
    {"FlipGround", &hitFlip},                            // 6
    {"Brick", &hitBrick},                                // 7
    {"SplitGround", nullptr},                            // 8: its trigger splits it
    {"ChangePosGround", &hitChangePos},                  // 9
    {"CoinGround", &hitCoin},                            // 10
    {"SwitchGround", &hitSwitch},                        // 11
    {"ChangeDirSpin", &hitChangeDirSpin},                // 12
    {"GiantItemGround", &hitGiantItem},                  // 13
    {"ChangeAllCoin", &hitChangeAllCoin},                // 14
    {"BombGround", &hitBomb},                            // 15
    {"BoardGround", &hitBoard},                          // 16
    {"ReverseGround", &hitReverse},                      // 17
    {"CoinAndSpawnEnemyGround", &hitCoinAndSpawnEnemy},  // 18
    {"GiantMushRoom", &hitGiantMushRoom},                // 19
    {"FallingBrick", nullptr},                           // 20: breaks where it lands
    {"GroupFallingBrick", &hitGroupFallingBrick},        // 21
    {"GrowthGround", &hitGrowth},                        // 22
    {"BlurGround", nullptr},                             // 23: fades while the player is inside
    {"Spawnta", &hitSpawnta},                            // 24
    {"SpawnSung", &hitSpawnSung},                        // 25
    {"SpawnKey", &hitSpawnKey},                          // 26
    {"MultiGoreGround", &hitMultiGore},                  // 27
    {"ActiveMoveGround", &hitActiveMove},                // 28
    {"ShakeGround", nullptr},                            // 29: the stand timer drops it
    {"SpawnMultiEnemy", &hitSpawnMultiEnemy},            // 30
    {"SwitchGroupGround", &hitSwitchGroup},              // 31
    {"FallingGround", nullptr},                          // 32: the stand timer drops it
}};

}  // namespace

// The cast to an unsigned type lets one comparison cover both ends: 7 gives the Brick row, 33 is
// past the end, and -1 turns into a huge number, so both of those fall back to row 0. The
// reference points into the constant table and stays valid for the whole run. Callers must still
// test bottomHit for null before calling it.
const Row& row(GroundType kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kRows.size() ? kRows[i] : kRows[0];
}

}  // namespace ground_kinds
