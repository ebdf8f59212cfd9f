#pragma once
// The physics system on Box2D. Each step it moves bodies whose transforms
// were moved (teleports), applies kinematic moves and frozen axes, steps
// Box2D, writes body poses back to transforms, then delivers the contact and
// trigger events of the step to every component of both objects.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace eng {

class Body;
class Collider;
class World;

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds the system to `world` with the project settings (content
    /// settings/physics.json when present): names the layers and sets the fixed step.
    static PhysicsWorld* install(World& world);
    /// The world's physics system, or null.
    static PhysicsWorld* of(const World& world);

    void physicsStep(World& world, float step) override;
    /// Box2D's world is built afresh at the next step, with every body and
    /// collider put back in creation order: its broad phase and contact order
    /// then do not depend on what it held before.
    void restart(World& world) override;

    const PhysicsSettings& settings() const { return settings_; }
    /// m/s².
    Vec2 gravity() const { return settings_.gravity; }
    void setGravity(Vec2 gravity);
    bool layersCollide(int a, int b) const { return settings_.collides(a, b); }
    /// Changes the collision matrix; existing contacts are refiltered at the next step.
    void setLayersCollide(int a, int b, bool collide);

    // --- queries (trigger colliders included; layer of the collider's own object)
    /// The nearest collider along the ray, or none. A ray that starts inside a
    /// collider hits it at distance 0. Ties go to the earlier-created collider.
    std::optional<RaycastHit> rayCast(Vec2 origin, Vec2 direction, float distance,
                                      LayerMask mask = LayerMask::all());
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> rayCastAll(Vec2 origin, Vec2 direction, float distance,
                                       LayerMask mask = LayerMask::all());
    /// The earliest-created collider touching the circle, or null.
    Collider* overlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::all());
    /// Every collider touching the circle, in creation order.
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::all());
    /// The same into `out` (cleared first), without allocating once `out` has grown.
    void overlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider*>& out);

    /// Box2D's world, for the physics layer's own tests and benchmarks.
    b2World& box2d() { return *b2_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return slots_.size(); }
    /// Touching pairs (solid and trigger) as of the last step.
    size_t touchingPairCount() const { return touching_.size() + ownPairs_.size(); }

private:
    friend class Body;
    friend class Collider;
    class Listener;

    enum class Phase : uint8_t { Begin, Persist, End };
    struct PairState {
        b2Contact* contact = nullptr;  // null for our own trigger overlaps
        Collider* a = nullptr;         // lower creation order first
        Collider* b = nullptr;
        bool trigger = false;
        uint64_t beganStep = 0;
    };
    struct Event {
        Phase phase = Phase::Begin;
        bool trigger = false;
        Collider* a = nullptr;  // lower creation order; null once destroyed
        Collider* b = nullptr;
        uint64_t key = 0;
        int pointCount = 0;
        std::array<Vec2, 2> points{};   // as a sees them
        std::array<Vec2, 2> pointsB{};  // as b sees them (differs across a gap)
        Vec2 normalA{};                 // from b toward a
        Vec2 velA{}, velB{};
        int kept = -1;  // index in kept_ for an end that may outlive a side
    };
    // Who hears an end, and the tags, when a side's collider may be gone by delivery.
    struct Side {
        Ref<GameObject> object, bodyObject;
        std::string tag;
    };
    using Kept = std::array<Side, 2>;

    // components
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderKindChanged(Collider& c);
    void colliderShapeChanged(Collider& c);
    void colliderMaterialChanged(Collider& c);
    void addBody(Body& b);
    b2Body* createB2Body(const Body& b, Vec2 position, float radians, bool awake);
    void rebuildWorld();
    void removeBody(Body& b);
    void bodyTypeChanged(Body& b);
    void applyMass(Body& b);
    void teleportBody(Body& b, Vec2 position, float radians);

    // attachment
    void flushPending();
    Body* resolveBody(Collider& c) const;
    void attach(Collider& c);
    void detach(Collider& c);
    void markPending(Collider& c);
    /// The shape in its body's frame; none for a shape out of reach (logged once).
    Collider::Geometry geometryOf(const Collider& c) const;
    void createFixture(Collider& c);
    void destroyFixture(Collider& c);
    bool chainIntact(const Collider& c) const;
    void updateChain(Collider& c);
    void refreshShapeKey(Collider& c);
    void rebuildShape(Collider& c);
    void wakeAround(b2Body* body);

    mutable std::set<uint32_t> refusedShapes_;  // by creation order

    // step
    void syncBeforeStep(float step);
    void syncCollider(Collider& c);
    void syncAfterStep();
    void writeBack();
    void updateOwnOverlaps();
    void collectPersists();
    void deliverEvents();
    void deliver(size_t i);
    void deliverSide(size_t i, bool sideA);
    void forgetCollider(const Collider& c);
    void keep(Event& e);

    // events
    /// The pair a contact reports, older collider first, with its key and velocities.
    Event eventOf(b2Contact* contact, Phase phase);
    void onBegin(b2Contact* contact);
    void onEnd(b2Contact* contact);
    void push(Event e);
    /// Reports the end of one of our own trigger overlaps and forgets it.
    std::map<uint64_t, PairState>::iterator endOwnPair(std::map<uint64_t, PairState>::iterator it);
    Vec2 velocityOf(const Collider& c) const;
    void fillPoints(Event& e, b2Contact* contact) const;
    void endOwnPairs(const Collider& c);
    bool shouldCollide(const Collider& a, const Collider& b) const;
    static uint64_t pairKey(const Collider& a, const Collider& b);

    PhysicsSettings settings_;
    std::unique_ptr<b2World> b2_;
    std::unique_ptr<Listener> listener_;
    std::vector<Body*> bodies_;
    // Registered colliders, polled every step: kept together so that an
    // unchanged collider costs two reads (its object's layer and world version).
    struct Slot {
        Collider* collider;
        GameObject* object;
        int layer;         // the layer its contacts were filtered with
        uint32_t version;  // its transform's world version when last read
    };
    std::vector<Slot> slots_;
    Slot& slot(const Collider& c) { return slots_[c.live_.index]; }
    const Slot& slot(const Collider& c) const { return slots_[c.live_.index]; }
    std::vector<Collider*> pending_;
    std::vector<Collider*> ownSensors_;    // triggers on fixed and kinematic bodies
    std::vector<Collider*> ownKinematic_;  // colliders on kinematic bodies
    std::vector<std::pair<uint64_t, std::pair<Collider*, Collider*>>> ownFound_;
    bool ownSensorsDirty_ = true;
    bool newProxies_ = false;
    bool inStep_ = false;  // inside physicsStep
    bool rebuild_ = false;  // restart asked for a fresh Box2D world at the next step
    uint64_t bodySerial_ = 0;
    bool useSnapshot_ = false;  // events read the velocities taken before the step
    uint64_t stepSerial_ = 0;
    std::map<uint64_t, PairState> touching_;
    std::map<uint64_t, PairState> ownPairs_;
    std::vector<Event> queue_;
    std::vector<Kept> kept_;
    size_t firstStepEvent_ = 0;  // where Box2D's reports of this step start
    size_t endsDuringDelivery_ = 0;
    bool delivering_ = false;
    std::vector<b2Fixture*> scratch_;
    std::vector<std::pair<int, Body*>> writeOrder_;
};

}  // namespace eng
