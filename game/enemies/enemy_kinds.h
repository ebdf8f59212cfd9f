#pragma once
// The ten enemy kinds in one table: a row per kind says where it turns, whether
// it is a boss or a shell, and names the small function that settles its body's
// contact with the player and its trigger's overlap with the player. The
// ordered contact rules (enemy_contacts.cpp) dispatch through it.
#include "game/enemies/enemy.h"

namespace eng {
class GameObject;
}

namespace enemy_kind {

// Contact heights, in the enemy's own units from its feet (docs/enemies.md).
/// A walker is stomped at or above this; below it every touch kills.
constexpr float kStompHeight = 0.35f;
/// A shell enemy is stomped at or above this.
constexpr float kShellStompHeight = 1.2f;
/// Speed of a sliding shell, units/s.
constexpr float kShellSlideSpeed = 8.0f;

/// The body touched the player at contact height `h`; true ends the contact's handling.
using PlayerRule = bool (*)(Enemy& self, eng::GameObject& player, float h);
/// The enemy's trigger began to overlap the player.
using OverlapRule = void (*)(Enemy& self);

struct Kind {
    EnemyType type;
    const char* name;
    /// A "Flip" or "Pipe" contact above this height turns the enemy.
    float turnAbove;
    /// False: never turns at posts (it walks on into whatever is there).
    bool turns;
    /// Smashes special grounds, other enemies spare it, bullets take its hit points.
    bool boss;
    /// Other enemies turn away from it.
    bool shell;
    PlayerRule onPlayer;
    OverlapRule onOverlap;
};

/// The row of `type`; a number outside the table acts as an enemy that kills on touch.
const Kind& of(EnemyType type);
/// Every row, in kind order (the checker and the tests walk them).
const Kind* begin();
const Kind* end();

}  // namespace enemy_kind
