// Ray casts and circle overlaps against the simulated shapes (without Box2D's
// polygon skin), trigger colliders included, in collider creation order.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

using namespace physics_detail;

namespace {

// Gathers the fixtures Box2D's box query reports. These are only candidates, because the query
// compares bounding boxes, so callers test the real shape afterwards. Returning true keeps the
// query going.
struct Collect : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        return true;
    }
};

float segmentDistanceSq(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    const b2Vec2 ab = b - a;
    const float len = b2Dot(ab, ab);
    // Position of the nearest point along the edge, 0 at a and 1 at b once clamped. An edge of no
    // length uses a, which avoids dividing by zero.
    float t = len > 0 ? b2Dot(p - a, ab) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const b2Vec2 q = a + t * ab;
    return b2DistanceSquared(p, q);
}

// Does the circle touch the fixture's shape?
bool circleTouches(const b2Fixture* f, b2Vec2 center, float r) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(s);
        const float rr = r + c->m_radius;
        // Strictly less: circles that merely touch at one point do not count.
        return b2DistanceSquared(b2Mul(xf, c->m_p), center) < rr * rr;
    }
    auto* poly = static_cast<const b2PolygonShape*>(s);
    // Vertices and normals are stored in the body's frame, so the centre is moved there. The
    // transform does not scale, so r stays valid.
    const b2Vec2 p = b2MulT(xf, center);
    float worst = -b2_maxFloat;
    for (int i = 0; i < poly->m_count; ++i) {
        const float sep = b2Dot(poly->m_normals[i], p - poly->m_vertices[i]);
        if (sep >= r) return false;  // beyond a face by the radius or more
        worst = std::max(worst, sep);
    }
    // No face has the centre on its outer side, so even a radius of 0 counts as touching here.
    if (worst <= 0) return true;  // centre inside
    // Outside but near: the closest edge decides (corners are rounder than faces).
    for (int i = 0; i < poly->m_count; ++i) {
        // For a box with its corner at (0.5, 0.5), a centre at (1.2, 1.2) and r = 0.8, both faces
        // are 0.7 away and pass the test above, but the corner is about 0.99 away, so there is no
        // touch.
        const b2Vec2 a = poly->m_vertices[i];
        const b2Vec2 b = poly->m_vertices[(i + 1) % poly->m_count];
        if (segmentDistanceSq(p, a, b) < r * r) return true;
    }
    return false;
}

}  // namespace

void PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    // Colliders still waiting for a body are handled first, so that the query can find them.
    flushPending();
    // Written as a negation so that NaN is rejected along with negative radii; out is already
    // empty by then.
    if (!(radius >= 0)) return;
    Collect collect;
    // scratch_ is shared with rayCastAll, so each query clears it before collecting.
    collect.out = &scratch_;
    scratch_.clear();
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    b2_->QueryAABB(&collect, box);
    for (b2Fixture* f : scratch_) {
        Collider* c = colliderOf(f);
        if (!mask.contains(c->gameObject().layer)) continue;
        if (circleTouches(f, toB2(center), radius)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](auto* x, auto* y) { return x->creationOrder() < y->creationOrder(); });
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    overlapCircleAll(center, radius, mask, out);
    return out;
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    overlapCircleAll(center, radius, mask, out);
    // The first entry is the oldest matching collider, not the nearest one.
    return out.empty() ? nullptr : out.front();
}

std::vector<RaycastHit> PhysicsWorld::rayCastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    flushPending();
    const Vec2 dir = direction.normalized();
    // A ray without a direction, or with an infinite or NaN distance, hits nothing.
    if (dir.sqrLength() == 0 || !std::isfinite(distance)) return hits;
    // A negative distance becomes 0, which leaves only the colliders that contain the origin.
    distance = std::max(distance, 0.0f);
    const b2Vec2 p1 = toB2(origin);
    const b2Vec2 p2 = toB2(origin + dir * distance);
    Collect collect;
    collect.out = &scratch_;
    scratch_.clear();
    b2AABB box;
    // The ray may run left or down, so the corners are sorted per axis to form a valid box.
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    b2_->QueryAABB(&collect, box);
    for (b2Fixture* f : scratch_) {
        Collider* c = colliderOf(f);
        if (!mask.contains(c->gameObject().layer)) continue;
        // Box2D's ray cast misses a shape the ray starts in: test the start first.
        if (f->TestPoint(p1)) {
            hits.push_back({c, origin, -dir, 0.0f});
            continue;
        }
        if (distance == 0) continue;
        b2RayCastInput in;
        in.p1 = p1;
        in.p2 = p2;
        in.maxFraction = 1.0f;
        b2RayCastOutput out;
        if (f->RayCast(&out, in, 0)) {
            // The fraction is relative to the whole ray: 0.25 on an 8 m ray is a hit at 2 m.
            const float d = out.fraction * distance;
            hits.push_back({c, origin + dir * d, fromB2(out.normal), d});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        // Ties are common, since each collider containing the origin has distance 0; the older one
        // then comes first.
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->creationOrder() < y.collider->creationOrder();
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    auto hits = rayCastAll(origin, direction, distance, mask);
    if (hits.empty()) return std::nullopt;
    // The hits are sorted by distance, so the front one is the nearest.
    return hits.front();
}

}  // namespace eng
