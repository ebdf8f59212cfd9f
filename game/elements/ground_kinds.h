#pragma once
// The kind table of SpecialGround: one row per GroundType with its name and
// its bottom-hit action. An action returns false when it stops early (the
// block is spent, or already moving): then the block does not bump. A row
// without an action only bumps. The actions are grouped by family:
// ground_bumps.cpp (bumps, breaks, boards, spinners, gravity), ground_releases.cpp
// (items, coins and enemies), ground_falls.cpp (stand timer, falling bricks)
// and ground_switches.cpp (switch tweens, ground groups, grounds that split or fade).
#include <string_view>

class SpecialGround;
enum class GroundType;

namespace ground_kinds {

using BottomHit = bool (*)(SpecialGround&);

struct Row {
    std::string_view name;
    BottomHit bottomHit;  ///< null: the block only bumps
};

/// The row of `kind`; kinds outside 0..32 read as kind 0 (bump only).
const Row& row(GroundType kind);

// --- bumps and breaks (ground_bumps.cpp)
bool hitBrick(SpecialGround& g);
bool hitChangePos(SpecialGround& g);
bool hitChangeDirSpin(SpecialGround& g);
bool hitBoard(SpecialGround& g);
bool hitReverse(SpecialGround& g);

// --- releases (ground_releases.cpp)
bool hitInvisibleSpawnEnemy(SpecialGround& g);
bool hitItemInvisible(SpecialGround& g);
bool hitFlip(SpecialGround& g);
bool hitCoin(SpecialGround& g);
bool hitGiantItem(SpecialGround& g);
bool hitChangeAllCoin(SpecialGround& g);
bool hitBomb(SpecialGround& g);
bool hitCoinAndSpawnEnemy(SpecialGround& g);
bool hitGiantMushRoom(SpecialGround& g);
bool hitGrowth(SpecialGround& g);
bool hitSpawnta(SpecialGround& g);
bool hitSpawnSung(SpecialGround& g);
bool hitSpawnKey(SpecialGround& g);
bool hitMultiGore(SpecialGround& g);
bool hitActiveMove(SpecialGround& g);
bool hitSpawnMultiEnemy(SpecialGround& g);

// --- falls (ground_falls.cpp)
bool hitGroupFallingBrick(SpecialGround& g);

// --- switches (ground_switches.cpp)
bool hitSwitch(SpecialGround& g);
bool hitSwitchGroup(SpecialGround& g);
/// Kind 31's set-up before the first frame: the solid looks of both groups.
void takeGroupLooks(SpecialGround& g);
/// Kind 8: the pieces fly apart and the block is done.
void splitApart(SpecialGround& g);
/// Kind 23: the block and its group drawn at `alpha` (0 to 1).
void fade(SpecialGround& g, float alpha);

}  // namespace ground_kinds
