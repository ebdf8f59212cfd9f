#include "engine/physics/box_collider.h"

#include <cmath>

namespace eng {

namespace {
// Box2D welds vertices closer than a quarter of a centimetre: below this a box
// is left out of the simulation (a scale near 0).
constexpr float kMinSide = 0.005f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void BoxCollider::setSize(Vec2 size) {
    if (size.x == size_.x && size.y == size_.y) return;
    size_ = size;
    shapeChanged();
}

Collider::Geometry BoxCollider::geometry(const Frame& f) const {
    Geometry g;
    const float hx = 0.5f * std::fabs(size_.x), hy = 0.5f * std::fabs(size_.y);
    const float w = 2 * hx * f.ex.length(), h = 2 * hy * f.ey.length();
    const float area = 4 * hx * hy * std::fabs(cross(f.ex, f.ey));
    if (w < kMinSide || h < kMinSide || area < kMinSide * kMinSide) return g;
    g.kind = Geometry::Kind::Polygon;
    g.vertices = {f.apply(offset_ + Vec2{-hx, -hy}), f.apply(offset_ + Vec2{hx, -hy}), f.apply(offset_ + Vec2{hx, hy}),
                  f.apply(offset_ + Vec2{-hx, hy})};
    return g;
}

}  // namespace eng
