#pragma once
// Small pieces for the level elements' tests, on top of the player's world:
// moving boxes with a kinematic body, bare nodes for waypoints and targets.
#include <string>

#include "engine/core/layers.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "tests/game/core/player_fixture.h"

namespace test {

/// A node of the level at `p` (a waypoint, a target, a rope's end).
inline eng::GameObject* node(PlayerWorld& w, const std::string& name, eng::Vec3 p) {
    auto* o = w.world.createObject(name, &w.level->transform());
    o->transform().setPosition(p);
    return o;
}

/// A box of `size` centred at `centre` with a kinematic body, on the Ground layer.
inline eng::GameObject* movingBox(PlayerWorld& w, const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                                  const std::string& tag = "Ground") {
    auto* o = w.world.createObject(name, &w.level->transform());
    o->tag = tag;
    o->layer = *eng::layers::fromName("Ground");
    o->transform().setPosition({centre.x, centre.y, 0});
    o->addComponent<eng::Body>()->setBodyType(eng::BodyType::Kinematic);
    o->addComponent<eng::BoxCollider>()->setSize(size);
    return o;
}

}  // namespace test
