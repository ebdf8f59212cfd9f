/*
 * Passes a collider's enabling, disabling, destruction and property changes on to the
 * PhysicsWorld, and answers questions from the body and fixture held in live_. The world pointer
 * is looked up on enabling if it is still null. While it is null, setters only store their value.
 */
#include "engine/physics/collider.h"

#include <atomic>

#include <box2d/box2d.h>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

// Ids start at 1 and rise with each LiveState built, so a copied collider ranks as newer than its
// source.
uint32_t Collider::nextId() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1);
}

void Collider::onEnable() {
    if (!live_.physics) live_.physics = PhysicsWorld::of(world());
    if (live_.physics) live_.physics->addCollider(*this);
}

void Collider::onDisable() {
    if (live_.physics) live_.physics->removeCollider(*this);
}

void Collider::onDestroy() {
    if (live_.physics) live_.physics->forgetCollider(*this);
}

void Collider::setOffset(Vec2 offset) {
    if (offset.x == offset_.x && offset.y == offset_.y) return;
    offset_ = offset;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // An unregistered collider only stores the flag.
    if (live_.physics && live_.registered) live_.physics->colliderKindChanged(*this);
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    if (live_.physics) live_.physics->colliderMaterialChanged(*this);
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (live_.physics) live_.physics->colliderMaterialChanged(*this);
}

void Collider::shapeChanged() {
    if (live_.physics) live_.physics->colliderShapeChanged(*this);
}

GameObject& Collider::bodyObject() const { return live_.body ? live_.body->gameObject() : gameObject(); }

// A fixture alone is not enough: its body may be disabled.
bool Collider::inSimulation() const { return live_.fixture && live_.fixture->GetBody()->IsEnabled(); }

Bounds Collider::bounds() const {
    if (live_.fixture) return physics_detail::coreBounds(live_.fixture);
    const Vec3 p = transform().position();
    return {{p.x, p.y}, {p.x, p.y}};
}

}  // namespace eng
