#pragma once
// The first hint: a pulsing frame around the trap where the player keeps
// dying, shown for a moment when the attempt starts. The trap is found
// generically: what killed the player last time (found again by its path in
// the fresh copy of the level), else a deadly-tagged collider near the place,
// else the nearest collider, else the place itself.
#include <string>

#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace eng {
class World;
class Transform;
class GameObject;
}  // namespace eng

namespace TrapFinder {

/// Whether a tag marks something that kills ("Trap", "Boxdie", "Cloud", "Enemy").
bool deadly(const std::string& tag);
/// What killed a player whose feet are at `feet` (world): a deadly-tagged collider
/// touching it, else null.
eng::GameObject* killerAt(eng::World& world, eng::Vec2 feet, const eng::GameObject& player);
/// `object`'s path below `root` ("Spikes_10_3", "Row/Block[1]"), empty when it is not below it.
std::string pathBelow(const eng::GameObject& object, const eng::Transform& root);
/// The trap to outline for deaths at `place` (world), in the live level under `root`.
eng::GameObject* find(eng::World& world, const eng::Transform& root, const std::string& killerPath, eng::Vec2 place);
/// World box around `object`: its colliders, else its pictures, else a unit box at it.
void boundsOf(const eng::GameObject& object, eng::Vec2& min, eng::Vec2& max);

}  // namespace TrapFinder

class TrapOutline : public eng::Component {
    TRAPLINE_COMPONENT(TrapOutline)
public:
    /// Frames the box from `min` to `max` (world) in `color` for `seconds` of real time.
    static TrapOutline* spawn(eng::World& world, eng::Transform* parent, eng::Vec2 min, eng::Vec2 max,
                              eng::Color color, float seconds);

    void update() override;

private:
    eng::Color color_;
    float left_ = 0, total_ = 0;
};
