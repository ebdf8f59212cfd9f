#pragma once
// Base of the collider components: a shape on an object, moving with the
// object's own Body, else with the nearest ancestor's Body, else fixed in place.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

class b2Body;
class b2Fixture;

namespace eng {

class Body;
class PhysicsWorld;

/// World-space bounds.
struct Bounds {
    Vec2 min, max;
};

class Collider : public Component {
    TRAPLINE_COMPONENT(Collider)
    friend class PhysicsWorld;
    friend struct PhysicsFields;

public:
    Collider() = default;
    Collider(const Collider&) = default;

    /// Centre of the shape in the object's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// A trigger reports overlaps and does not push. Switching ends the old kind
    /// of contact at once; the new kind begins at the next step.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Friction coefficient (mixed with the other's as the square root of the product).
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body the shape moves with; null for a fixed collider.
    Body* attachedBody() const { return live_.body; }
    /// The object events name as this collider's: its body's object, else its own.
    GameObject& bodyObject() const;
    /// True while the shape takes part in the simulation and in queries (active,
    /// enabled, not scaled to nothing, body simulated).
    bool inSimulation() const;
    /// World bounds of the shape as last simulated; empty at the object when not in simulation.
    Bounds bounds() const;
    /// Rank among all colliders by creation (queries report in this order).
    uint32_t creationOrder() const { return live_.id; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// The shape mapped into a body's frame.
    struct Frame {
        Vec2 origin, ex, ey;  // images of the local origin and unit axes
        Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
    };
    struct Geometry {
        enum class Kind { None, Polygon, Circle } kind = Kind::None;
        std::array<Vec2, 4> vertices{};
        Vec2 center{};
        float radius = 0;
    };
    /// The shape in the frame `f`; Kind::None when it is too small to simulate.
    virtual Geometry geometry(const Frame& f) const = 0;
    /// Subclasses call this after changing their size.
    void shapeChanged();

    Vec2 offset_{};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

private:
    static uint32_t nextId();
    struct LiveState {
        uint32_t id = nextId();
        PhysicsWorld* physics = nullptr;
        bool registered = false;
        bool pending = false;     // waits to be put on a body
        size_t index = 0;         // in the physics world's collider list
        Body* body = nullptr;     // null: fixed, on ownStatic
        b2Body* b2body = nullptr;
        b2Body* ownStatic = nullptr;
        b2Fixture* fixture = nullptr;
        // What the shape was built from, to notice changes.
        std::vector<GameObject*> chain;  // own object up to the body's object (or the root)
        Vec2 scaleKey{};
        Vec2 relPos{};
        float relRot = 0;
        Vec2 lastPos{};  // fixed colliders: the pose their static body was put at
        float lastRot = 0;
    };
    // Simulation state; a copy starts without any (and with a new id).
    struct Live : LiveState {
        Live() = default;
        Live(const Live&) : LiveState() {}
        Live& operator=(const Live&) { return *this; }
        void reset() { static_cast<LiveState&>(*this) = LiveState(); }
    } live_;
};

}  // namespace eng
