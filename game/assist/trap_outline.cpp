/*
 * Finds what killed the player, names it by a path that can be looked up again in another copy of
 * the level, and draws a frame around it. TrapFinder does the searching and measuring with physics
 * overlaps and hierarchy walks. TrapOutline builds four line edges under one object, then animates
 * their alpha until its time is up and destroys that object.
 */
#include "game/assist/trap_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

TRAPLINE_REGISTER(TrapOutline) {}

namespace {

// How far around the feet a killer is looked for, and around the place a trap.
constexpr float kKillerReach = 0.8f;
constexpr float kTrapReach = 2.0f;
// The body's middle, above the feet.
constexpr float kBodyHeight = 0.35f;
constexpr float kLineWidth = 0.07f;
constexpr float kPadding = 0.12f;
constexpr float kPulsesPerSecond = 1.5f;
constexpr int kSortingOrder = 30;

// Covers the player's own child objects too, so a collider carried by the player is never taken
// for the killer.
bool isOf(const eng::GameObject& o, const eng::GameObject& player) {
    return &o == &player || o.transform().isChildOf(player.transform());
}

// Distance to the collider's bounding box, not to its exact shape; 0 inside the box. For a box
// from x 1 to 3, a point at x 0 gives dx 1 and one at x 2 gives 0.
float distanceTo(const eng::Collider& c, eng::Vec2 p) {
    const eng::Bounds b = c.bounds();
    const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::hypot(dx, dy);
}

// Leaves out the root itself, so the level as a whole is never picked as the trap.
bool below(const eng::GameObject& o, const eng::Transform& root) {
    return o.transform().isChildOf(root) && &o.transform() != &root;
}

}  // namespace

namespace TrapFinder {

// The first two match anywhere in the tag, the last two only as the whole tag: "TrapMove" is
// deadly, "Enemy2" is not.
bool deadly(const std::string& tag) {
    return tag.find("Trap") != std::string::npos || tag.find("Boxdie") != std::string::npos || tag == "Cloud" ||
           tag == "Enemy";
}

// Searches around the body's middle: feet at (2, 1) give a circle of radius 0.8 around (2, 1.35).
// The nearest deadly collider wins, and of two equally near the first one found.
eng::GameObject* killerAt(eng::World& world, eng::Vec2 feet, const eng::GameObject& player) {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(world);
    if (!physics) return nullptr;
    const eng::Vec2 body{feet.x, feet.y + kBodyHeight};
    eng::GameObject* best = nullptr;
    float bestD = INFINITY;
    for (eng::Collider* c : physics->overlapCircleAll(body, kKillerReach)) {
        eng::GameObject& o = c->bodyObject();
        if (isOf(o, player) || !deadly(o.tag)) continue;
        const float d = distanceTo(*c, body);
        if (d < bestD) {
            bestD = d;
            best = &o;
        }
    }
    return best;
}

// Climbs from the object to the root, putting each name in front. The index counts from 0 and is
// left out for the first: the third "Block" under "Row" gives "Row/Block[2]". The root itself
// gives an empty path.
std::string pathBelow(const eng::GameObject& object, const eng::Transform& root) {
    std::string path;
    for (const eng::Transform* t = &object.transform(); t && t != &root; t = t->parent()) {
        const eng::Transform* parent = t->parent();
        if (!parent) return {};  // not below root
        // Among siblings of the same name, "Name[k]" picks the k-th.
        int same = 0;
        for (int i = 0; i < t->siblingIndex(); ++i)
            if (parent->child(i).gameObject().name == t->gameObject().name) ++same;
        std::string piece = t->gameObject().name;
        if (same > 0) piece += "[" + std::to_string(same) + "]";
        path = path.empty() ? piece : piece + "/" + path;
    }
    return path;
}

// A path that resolves wins outright, with no check of tag or distance. Otherwise any deadly
// collider in reach beats a nearer harmless one: spikes 1.8 away are chosen over a wall 0.2 away.
// Null when nothing in reach qualifies.
eng::GameObject* find(eng::World& world, const eng::Transform& root, const std::string& killerPath, eng::Vec2 place) {
    if (!killerPath.empty())
        if (eng::Transform* t = root.find(killerPath)) return &t->gameObject();
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(world);
    if (!physics) return nullptr;
    eng::GameObject* deadliest = nullptr;
    eng::GameObject* nearest = nullptr;
    float deadlyD = INFINITY, nearestD = INFINITY;
    const eng::Vec2 body{place.x, place.y + kBodyHeight};
    for (eng::Collider* c : physics->overlapCircleAll(body, kTrapReach)) {
        eng::GameObject& o = c->bodyObject();
        if (!below(o, root) || o.tag == "Player") continue;
        const float d = distanceTo(*c, body);
        if (deadly(o.tag) && d < deadlyD) {
            deadlyD = d;
            deadliest = &o;
        }
        // A trigger counts only through a deadly tag, never as the nearest plain collider.
        if (!c->isTrigger() && d < nearestD) {
            nearestD = d;
            nearest = &o;
        }
    }
    return deadliest ? deadliest : nearest;
}

void boundsOf(const eng::GameObject& object, eng::Vec2& min, eng::Vec2& max) {
    bool any = false;
    auto grow = [&](eng::Vec2 lo, eng::Vec2 hi) {
        // Drops boxes without any extent, which would otherwise stop the fallbacks below; one that
        // is flat on a single axis still counts.
        if (hi.x - lo.x <= 0 && hi.y - lo.y <= 0) return;
        if (!any) {
            min = lo;
            max = hi;
            any = true;
            return;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    };
    auto& o = const_cast<eng::GameObject&>(object);
    std::vector<eng::Collider*> colliders;
    o.getComponentsInChildren(colliders, true);
    for (eng::Collider* c : colliders)
        if (c->inSimulation()) {
            const eng::Bounds b = c->bounds();
            grow(b.min, b.max);
        }
    // Sprites are measured only when no collider gave a box, so the two are never mixed.
    if (!any) {
        std::vector<eng::SpriteRenderer*> sprites;
        o.getComponentsInChildren(sprites, true);
        for (eng::SpriteRenderer* s : sprites) {
            eng::Vec2 lo, hi;
            if (s->worldBounds(lo, hi)) grow(lo, hi);
        }
    }
    if (!any) {
        const eng::Vec3 p = object.transform().position();
        min = {p.x - 0.5f, p.y - 0.5f};
        max = {p.x + 0.5f, p.y + 0.5f};
    }
}

}  // namespace TrapFinder

// The padding widens each side by 0.12, so a flat box of 1 by 0 becomes 1.24 by 0.24 and still
// makes a visible frame. The corners run around the box, and the fourth edge leads back to the
// first.
TrapOutline* TrapOutline::spawn(eng::World& world, eng::Transform* parent, eng::Vec2 min, eng::Vec2 max,
                                eng::Color color, float seconds) {
    eng::GameObject* o = world.createObject("TrapOutline", parent);
    min = {min.x - kPadding, min.y - kPadding};
    max = {max.x + kPadding, max.y + kPadding};
    const eng::Vec3 corners[] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* line = world.createObject("Edge", &o->transform())->addComponent<eng::LineRenderer>();
        // Each edge runs past its corner by half a width, so the corners close.
        const eng::Vec3 a = corners[i], b = corners[(i + 1) % 4];
        // The lower limit on the length avoids a division by zero when two corners coincide.
        const eng::Vec3 dir = (b - a) * (1.0f / std::max(1e-4f, (b - a).length()));
        line->start = a - dir * (kLineWidth / 2);
        line->end = b + dir * (kLineWidth / 2);
        line->width = kLineWidth;
        line->color = color;
        line->sortingOrder = kSortingOrder;
    }
    auto* outline = o->addComponent<TrapOutline>();
    outline->color_ = color;
    // Both times must be set before the first update(), which destroys an outline with no time
    // left.
    outline->left_ = outline->total_ = seconds;
    return outline;
}

void TrapOutline::update() {
    // Unscaled time keeps the duration real even when play is slowed.
    left_ -= time().unscaledDeltaTime();
    if (left_ <= 0) {
        world().destroy(&gameObject());
        return;
    }
    // Pulses, and fades over its last half second.
    const float elapsed = total_ - left_;
    // Swings between 1 and 0.3, starting at full: after a third of a second the cosine is -1,
    // giving 0.3, and after two thirds it is back at 1.
    const float pulse = 0.65f + 0.35f * std::cos(elapsed * kPulsesPerSecond * 6.2831853f);
    const float alpha = color_.a * pulse * std::min(1.0f, left_ / 0.5f);
    std::vector<eng::LineRenderer*> lines;
    gameObject().getComponentsInChildren(lines);
    for (eng::LineRenderer* l : lines) l->color = {color_.r, color_.g, color_.b, alpha};
}
