// The level checker's rule on every collider of a level, whatever piece it
// belongs to: a shape the simulation can hold (above zero in size, finite,
// within reach of the origin). Pieces added later are covered as they come.
#include <cmath>
#include <sstream>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "game/core/level_rules.h"

namespace {

// Far past any level; the physics leaves out shapes beyond its own reach.
constexpr float kMaxReach = 1e5f;

bool fits(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxReach; }

std::string shown(eng::Vec2 v) {
    std::ostringstream o;
    o << "(" << v.x << ", " << v.y << ")";
    return o.str();
}

void checkColliders(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<eng::Collider>(level, [&](const eng::Collider& c) {
        const eng::GameObject& o = c.gameObject();
        if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&c); box && !(box->size().x > 0 && box->size().y > 0))
            report(&o, "BoxCollider.size must be above 0 on both axes, got " + shown(box->size()));
        if (const auto* circle = dynamic_cast<const eng::CircleCollider*>(&c); circle && !(circle->radius() > 0))
            report(&o, "CircleCollider.radius must be above 0");
        const eng::Vec3 s = o.transform().lossyScale();
        const eng::Vec3 centre = o.transform().transformPoint({c.offset().x, c.offset().y, 0});
        if (!fits(centre.x) || !fits(centre.y) || !fits(s.x) || !fits(s.y))
            report(&o, "the collider lies out of the world's reach, at " + shown({centre.x, centre.y}) + " with scale " +
                           shown({s.x, s.y}));
    });
}

const bool kRegistered = level_check::addRule("Colliders", &checkColliders);

}  // namespace
