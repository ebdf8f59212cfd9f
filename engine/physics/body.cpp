/*
 * Keeps a body's settings in the component and mirrors them into a Box2D body while one exists.
 * Setters store the value first and then pass it on if live_.b2 is set; the getters for motion and
 * pose prefer the Box2D body and otherwise fall back to the stored velocity or the transform.
 * onEnable() and onDisable() hand the body to and from PhysicsWorld, which also handles mass, type
 * changes and teleports. Angles are degrees in the public calls and radians towards Box2D.
 */
#include "engine/physics/body.h"

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

using namespace physics_detail;

void Body::onEnable() {
    // The physics world is looked up once and remembered. If there is none, the component works on
    // its stored values and the next enable looks again.
    if (!live_.physics) live_.physics = PhysicsWorld::of(world());
    if (live_.physics) live_.physics->addBody(*this);
}

void Body::onDisable() {
    // Only leaving the hierarchy or removal takes the body out; the component's
    // own enabled flag means nothing to the simulation.
    if (gameObject().activeInHierarchy() && !destroying()) return;
    if (live_.physics) live_.physics->removeBody(*this);
}

void Body::setBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (live_.physics) live_.physics->bodyTypeChanged(*this);
}

void Body::setMass(float kg) {
    // Written as a negation so that NaN is refused too; "kg <= 0" would let it through.
    if (!(kg > 0)) {
        log::warning("Body on '" + gameObject().name + "': mass must be above 0, kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    if (live_.physics) live_.physics->applyMass(*this);
}

void Body::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (live_.b2) {
        live_.b2->SetGravityScale(scale);
        // Box2D does not integrate sleeping bodies, so without waking it the new gravity would
        // show only after something else did.
        live_.b2->SetAwake(true);
    }
}

void Body::setLinearDamping(float d) {
    linearDamping_ = d;
    if (live_.b2) live_.b2->SetLinearDamping(d);
}

void Body::setAngularDamping(float d) {
    angularDamping_ = d;
    if (live_.b2) live_.b2->SetAngularDamping(d);
}

Vec2 Body::velocity() const { return live_.b2 ? fromB2(live_.b2->GetLinearVelocity()) : velocity_; }

void Body::setVelocity(Vec2 v) {
    // Frozen axes are cleared before storing, so the kept value obeys them as well: {3, 4} with X
    // frozen becomes {0, 4}.
    if (freezeX_) v.x = 0;
    if (freezeY_) v.y = 0;
    velocity_ = v;
    if (live_.b2) live_.b2->SetLinearVelocity(toB2(v));  // wakes it when non-zero
}

float Body::angularVelocity() const {
    return live_.b2 ? live_.b2->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (live_.b2) live_.b2->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body::addImpulse(Vec2 impulse) {
    if (type_ != BodyType::Dynamic) return;
    // Without a Box2D body the impulse goes into the stored velocity instead: 6 N·s on 2 kg adds 3
    // m/s.
    if (live_.b2) live_.b2->ApplyLinearImpulseToCenter(toB2(impulse), true);
    else velocity_ += impulse * (1.0f / mass_);
}

void Body::addForce(Vec2 force) {
    // A force acts only over a step, so without a Box2D body it is dropped, unlike an impulse.
    if (type_ == BodyType::Dynamic && live_.b2) live_.b2->ApplyForceToCenter(toB2(force), true);
}

// Only the flag changes. A velocity set earlier is left as it is, since setVelocity() tests the
// flags when it is called.
void Body::setFreezeX(bool on) { freezeX_ = on; }
void Body::setFreezeY(bool on) { freezeY_ = on; }

void Body::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (live_.b2) {
        live_.b2->SetFixedRotation(on);
        // Box2D recomputes mass from the shapes when fixed rotation changes, so the explicitly set
        // mass has to be applied again.
        if (live_.physics) live_.physics->applyMass(*this);
    }
}

void Body::setConstraints(bool x, bool y, bool rotation) {
    setFreezeX(x);
    setFreezeY(y);
    setFreezeRotation(rotation);
}

void Body::setSimulated(bool on) {
    simulated_ = on;
    // Acts only on a real change, so repeating the current value neither ends contacts nor
    // teleports the body.
    if (live_.b2 && live_.b2->IsEnabled() != on) {
        live_.b2->SetEnabled(on);  // off: contacts end now
        if (on && live_.physics) live_.physics->teleportBody(*this, position(), live_.b2->GetAngle());
    }
}

void Body::setContinuous(bool on) {
    continuous_ = on;
    if (live_.b2) live_.b2->SetBullet(on);
}

void Body::setCanSleep(bool on) {
    canSleep_ = on;
    if (live_.b2) live_.b2->SetSleepingAllowed(on);
}

bool Body::isAwake() const { return live_.b2 && live_.b2->IsAwake(); }

void Body::wake() {
    if (live_.b2) live_.b2->SetAwake(true);
}

void Body::sleep() {
    if (live_.b2) live_.b2->SetAwake(false);
}

Vec2 Body::position() const {
    if (live_.b2) return fromB2(live_.b2->GetPosition());
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

float Body::rotation() const { return live_.b2 ? live_.b2->GetAngle() * kRadToDeg : transform().rotation(); }

void Body::setPosition(Vec2 p) {
    Transform& t = transform();
    // The simulation is flat, so the transform's depth is carried over unchanged.
    t.setPosition({p.x, p.y, t.position().z});
    if (!live_.b2 || !live_.physics) return;
    live_.physics->teleportBody(*this, p, live_.b2->GetAngle());
    const Vec3 np = t.position();
    // Records the pose and version left by this write, so the stored values agree with the
    // transform. They are read back from it instead of copied from p, since going through a parent
    // can round them.
    live_.lastPos = {np.x, np.y};
    live_.lastRot = t.rotation();
    live_.seenVersion = t.worldVersion();
}

void Body::setRotation(float degrees) {
    Transform& t = transform();
    t.setRotation(degrees);
    if (!live_.b2 || !live_.physics) return;
    // Turns the body in place: the position passed is Box2D's own, and only the angle is new, with
    // 90 degrees going in as about 1.571.
    live_.physics->teleportBody(*this, fromB2(live_.b2->GetPosition()), degrees * kDegToRad);
    const Vec3 np = t.position();
    live_.lastPos = {np.x, np.y};
    live_.lastRot = t.rotation();
    live_.seenVersion = t.worldVersion();
}

void Body::movePosition(Vec2 target) { live_.moveTarget = target; }

// Stored in radians, unlike the argument: 180 is kept as about 3.1416. As with movePosition(),
// nothing moves at the time of the call.
void Body::moveRotation(float degrees) { live_.moveAngle = degrees * kDegToRad; }

}  // namespace eng
