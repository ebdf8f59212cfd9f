/*
 * Gives the physics world a circle in the body's frame, and reports a changed radius through
 * shapeChanged.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kMinRadius = 0.0025f;  // below this the circle leaves the simulation
}

void CircleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

Collider::Geometry CircleCollider::geometry(const Frame& f) const {
    Geometry g;
    // Radius 0.5 with axis lengths 2 and 3 gives 1.5; a negative radius counts by its size.
    const float r = std::fabs(radius_) * std::max(f.ex.length(), f.ey.length());
    if (r < kMinRadius) return g;
    g.kind = Geometry::Kind::Circle;
    g.center = f.apply(offset_);
    g.radius = r;
    return g;
}

}  // namespace eng
