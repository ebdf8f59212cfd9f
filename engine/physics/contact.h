#pragma once
// What a contact event and a ray cast tell the receiving component.
#include <array>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Body;
class Collider;
class GameObject;

/// A solid contact seen from the receiving object. Pointers are valid during
/// the handler; keep a Ref for later.
struct Contact {
    /// The other object: its body's object when it has a Body, else its collider's.
    /// Null in an end event whose other object has been destroyed since.
    GameObject* other = nullptr;
    /// Null in an end event whose other collider has been destroyed since.
    Collider* otherCollider = nullptr;
    /// Null for a collider without a Body (a fixed collider).
    Body* otherBody = nullptr;
    /// The receiver's own collider and body in this contact (the collider is
    /// null in the end event of its own destruction).
    Collider* ownCollider = nullptr;
    Body* ownBody = nullptr;

    /// World points (at most two, first point first); none in end events.
    /// Each lies within both shapes' bounds, on the receiver's own face where
    /// the shapes are still a skin apart.
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    /// Unit normal pointing from the other object toward the receiver (a player
    /// standing on ground gets (0, 1)); zero in end events.
    Vec2 normal{};
    /// Each body's velocity (m/s) just before the step that produced the event:
    /// on a begin event, the approach velocity. Zero for fixed colliders.
    Vec2 ownVelocity{};
    Vec2 otherVelocity{};

    /// The first contact point (the origin when there is none).
    Vec2 point() const { return pointCount > 0 ? points[0] : Vec2{}; }
    /// The other object's tag; in an end event that outlived the other object,
    /// the tag it had.
    const std::string& otherTag() const;

    /// Set by the physics layer when `other` is gone.
    const std::string* keptTag = nullptr;
};

/// A ray cast result.
struct RaycastHit {
    Collider* collider = nullptr;
    /// World point where the ray enters the collider (the origin when it starts inside).
    Vec2 point{};
    /// Surface normal at the point (minus the ray direction when it starts inside).
    Vec2 normal{};
    /// Metres from the origin; 0 when the ray starts inside the collider.
    float distance = 0;
};

}  // namespace eng
