#pragma once
// Helpers shared by the physics layer's sources (not part of its interface).
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng::physics_detail {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

/// The farthest from the origin a body may stand, and from its body a shape's
/// point may lie: past them floats lose the millimetres shapes are built from
/// (Box2D then finds a box degenerate and stops the program).
constexpr float kMaxReach = 1e6f;
constexpr float kMaxShapeReach = 1e5f;

inline bool within(float v, float reach) { return std::isfinite(v) && std::fabs(v) <= reach; }
inline bool reachable(Vec3 p) { return within(p.x, kMaxReach) && within(p.y, kMaxReach); }
/// A position Box2D accepts: one out of reach becomes the origin (its shapes
/// stay out of the simulation, see PhysicsWorld::geometryOf).
inline b2Vec2 safePosition(Vec3 p) { return reachable(p) ? b2Vec2{p.x, p.y} : b2Vec2{0, 0}; }
inline float safeAngle(float radians) { return std::isfinite(radians) ? radians : 0.0f; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Bounds of a fixture's shape without Box2D's polygon skin.
inline Bounds coreBounds(const b2Fixture* f) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(s);
        b2Vec2 p = b2Mul(xf, c->m_p);
        return {{p.x - c->m_radius, p.y - c->m_radius}, {p.x + c->m_radius, p.y + c->m_radius}};
    }
    auto* poly = static_cast<const b2PolygonShape*>(s);
    b2Vec2 lo = b2Mul(xf, poly->m_vertices[0]), hi = lo;
    for (int i = 1; i < poly->m_count; ++i) {
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
    }
    return {fromB2(lo), fromB2(hi)};
}

}  // namespace eng::physics_detail
