#pragma once
// The rigid body of an object. Colliders on the object, and on children that
// have no Body of their own, move with it. Disabling the component does
// nothing; remove it, or clear `simulated`, to take it out of the simulation.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

class b2Body;

namespace eng {

class Collider;
class PhysicsWorld;

/// Kind numbers as stored in data.
enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Body : public Component {
    TRAPLINE_COMPONENT(Body)
    friend class PhysicsWorld;
    friend struct PhysicsFields;

public:
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    /// kg; set explicitly (shape sizes never change it). Default 1.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Multiplies world gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// 1/s.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float perSecond);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float perSecond);

    /// m/s.
    Vec2 velocity() const;
    void setVelocity(Vec2 metresPerSecond);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// N·s at the centre of mass; wakes the body.
    void addImpulse(Vec2 impulse);
    /// N at the centre of mass, for the next step only; wakes the body.
    void addForce(Vec2 force);

    /// Constraints: a frozen axis keeps its coordinate through steps (teleports still move it).
    bool freezeX() const { return freezeX_; }
    bool freezeY() const { return freezeY_; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeX(bool on);
    void setFreezeY(bool on);
    void setFreezeRotation(bool on);
    void setConstraints(bool freezeX, bool freezeY, bool freezeRotation);

    /// Off: the body and its colliders leave the simulation and the queries.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    /// Continuous collision against other moving bodies too (fast, small bodies).
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);
    /// False keeps the body awake for good (the player's body).
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool on);
    bool isAwake() const;
    void wake();
    void sleep();

    /// The body's own position and rotation (degrees); the transform follows after each step.
    Vec2 position() const;
    float rotation() const;
    /// Jumps there now, without a sweep, keeping velocity; the transform follows at once.
    void setPosition(Vec2 position);
    void setRotation(float degrees);
    /// Moves there during the next step through a velocity (kinematic moves);
    /// the last order before a step wins.
    void movePosition(Vec2 target);
    void moveRotation(float degrees);

    void onEnable() override;
    void onDisable() override;

private:
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    Vec2 velocity_{};           // authored start velocity; kept while out of the simulation
    float angularVelocity_ = 0;  // degrees per second
    bool freezeX_ = false, freezeY_ = false, freezeRotation_ = false;
    bool simulated_ = true;
    bool continuous_ = false;
    bool canSleep_ = true;

    struct LiveState {
        PhysicsWorld* physics = nullptr;
        b2Body* b2 = nullptr;
        size_t index = 0;
        std::vector<Collider*> colliders;
        Vec2 lastPos{};  // transform pose as last written or read
        float lastRot = 0;
        uint32_t seenVersion = 0;  // the transform's world version then
        Vec2 lastBodyPos{};  // b2 pose when last written back
        float lastBodyAngle = 0;
        std::optional<Vec2> moveTarget;
        std::optional<float> moveAngle;  // radians
        Vec2 keptVelocity{};
        float keptAngular = 0;
        Vec2 frozenPos{};
        Vec2 preStepVelocity{};
        uint64_t serial = 0;  // creation order in its physics world
    };
    // Simulation state; a copy starts without any.
    struct Live : LiveState {
        Live() = default;
        Live(const Live&) : LiveState() {}
        Live& operator=(const Live&) { return *this; }
        void reset() { static_cast<LiveState&>(*this) = LiveState(); }
    } live_;
};

}  // namespace eng
