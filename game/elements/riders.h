#pragma once
// Pieces that carry the player (moving platforms, balance bars) parent it to
// themselves; before they stop carrying it, or go, it goes back to the level.
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

/// The running level's node (GameplayControl.CurrentMap), else `fallback`'s parent.
eng::Transform* levelNode(const eng::GameObject& fallback);
/// Gives every direct child of `carrier` that carries a PlayerControl the level as parent.
void handBackRiders(eng::GameObject& carrier);
