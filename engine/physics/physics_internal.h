#pragma once
// Helpers shared by the physics layer's sources (not part of its interface).
#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng::physics_detail {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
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
