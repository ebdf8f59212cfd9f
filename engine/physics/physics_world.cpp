// The physics system: setup, component registration, and putting colliders
// on bodies. The step itself is in physics_step.cpp, queries in physics_queries.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/boot.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_internal.h"

namespace eng {

using namespace physics_detail;

namespace {
std::string objectPath(const GameObject& o) {
    std::string path = o.name;
    // Walks up to the root and prefixes each name, giving for example "Car/Axle/Wheel".
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}
}  // namespace

// Carries Box2D's callbacks over to the PhysicsWorld. One object is both contact listener and
// contact filter, and b2World holds raw pointers to it, so it has to live as long as it is set
// there.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.onBegin(c); }
    void EndContact(b2Contact* c) override { w_.onEnd(c); }
    // Replaces Box2D's default filter, so category and mask bits on fixtures have no effect; the
    // layer matrix decides alone.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return w_.shouldCollide(*colliderOf(a), *colliderOf(b));
    }

private:
    PhysicsWorld& w_;
};

namespace {

GameObject* parentOf(const GameObject* o) {
    Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// Installed with the program: layers must be named before the first scene loads.
const bool g_bootHook = [] {
    // The bool exists to give this lambda a static initialiser to run in, which registers the hook
    // before the engine boots.
    boot::addHook(10, "physics", [](World& world, const BootOptions&) { PhysicsWorld::install(world); });
    return true;
}();

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)),
      b2_(std::make_unique<b2World>(toB2(settings_.gravity))),
      listener_(std::make_unique<Listener>(*this)) {
    b2_->SetAllowSleeping(true);
    b2_->SetContinuousPhysics(true);
    b2_->SetContactListener(listener_.get());
    b2_->SetContactFilter(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive us must not reach into a dead Box2D world.
    for (Slot& s : slots_) s.collider->live_.reset();
    for (Body* b : bodies_) b->live_.reset();
    // The world is taken down here, while listener_ still exists, and with no listener set its
    // teardown can report nothing to this half-destroyed object.
    b2_->SetContactListener(nullptr);
    b2_.reset();
}

// Returns the existing system if there is one, so a second call changes nothing. Without a
// settings file the struct's defaults apply. A bad file throws from load before any layer, time
// step or system has been set up.
PhysicsWorld* PhysicsWorld::install(World& world) {
    if (auto* p = world.system<PhysicsWorld>()) return p;
    PhysicsSettings s;
    const auto file = world.assets().contentDir / "settings" / "physics.json";
    const bool named = std::filesystem::exists(file);
    if (named) s = PhysicsSettings::load(file);
    s.defineLayers();
    layers::setSource(named ? file.string() : std::string());
    world.time().setFixedDeltaTime(s.fixedStep);
    return world.addSystem(std::make_unique<PhysicsWorld>(std::move(s)));
}

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.system<PhysicsWorld>(); }

void PhysicsWorld::setGravity(Vec2 g) {
    settings_.gravity = g;
    b2_->SetGravity(toB2(g));
    // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity
    // until something touched it.
    for (Body* b : bodies_) b->live_.b2->SetAwake(true);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (settings_.collides(a, b) == collide) return;
    settings_.setCollides(a, b, collide);
    // Refilter makes Box2D ask shouldCollide again for existing contacts. Pairs that were kept
    // apart until now have no contact yet; newProxies_ makes the next step look for them.
    for (Slot& s : slots_)
        if (s.collider->live_.fixture) s.collider->live_.fixture->Refilter();
    for (Body* body : bodies_) body->live_.b2->SetAwake(true);  // sleeping pairs are met again
    newProxies_ = true;
}

bool PhysicsWorld::shouldCollide(const Collider& a, const Collider& b) const {
    // Reads the layer stored in the slot, not the object's current one. A layer change therefore
    // takes effect when syncCollider copies it and refilters, and all pairs tested in between see
    // the same value.
    return settings_.collides(slot(a).layer, slot(b).layer);
}

// Gives the same key for both argument orders: ids 7 and 3 become (3 << 32) | 7 = 12884901895.
// Keys are unique as long as ids fit in 32 bits.
uint64_t PhysicsWorld::pairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.live_.id, y = b.live_.id;
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
    if (c.live_.registered) return;
    c.live_.physics = this;
    c.live_.registered = true;
    c.live_.index = slots_.size();
    // One less than the current version marks the slot as out of date until refreshShapeKey
    // records the real one.
    slots_.push_back({&c, &c.gameObject(), c.gameObject().layer, c.transform().worldVersion() - 1});
    markPending(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.live_.registered) return;
    // Taken off the pending list as well, or flushPending would later follow a pointer to a
    // removed collider.
    if (c.live_.pending) {
        c.live_.pending = false;
        std::erase(pending_, &c);
    }
    detach(c);
    const size_t i = c.live_.index;
    // Fills the gap with the last slot: removing index 1 of 4 moves slot 3 to index 1 and corrects
    // its stored index. Slots thus lose creation order, which is why code that depends on it sorts
    // by id.
    slots_[i] = slots_.back();
    slots_[i].collider->live_.index = i;
    slots_.pop_back();
    c.live_.registered = false;
}

void PhysicsWorld::markPending(Collider& c) {
    if (c.live_.pending) return;
    c.live_.pending = true;
    pending_.push_back(&c);
}

void PhysicsWorld::flushPending() {
    if (pending_.empty()) return;
    std::vector<Collider*> list;
    // Swapped into a local list so that a collider marked while this loop runs goes into pending_
    // for the next flush and does not disturb the iteration.
    list.swap(pending_);
    std::sort(list.begin(), list.end(), [](auto* x, auto* y) { return x->live_.id < y->live_.id; });
    for (Collider* c : list) {
        // The flag may have been cleared since the list was taken, as removeCollider does.
        if (!c->live_.pending) continue;
        c->live_.pending = false;
        if (c->live_.registered) attach(*c);
    }
}

// Finds the nearest Body from the collider's own object upwards. A Body without a Box2D body, such
// as one just removed, is passed over and the search goes on; null means the collider is fixed.
Body* PhysicsWorld::resolveBody(Collider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = parentOf(o))
        if (Body* b = o->getComponent<Body>(); b && b->live_.b2) return b;
    return nullptr;
}

// Records the path from the collider's object to its body's object, both included, or to the root
// when it has no body. It reads live_.body, so that must be set first.
void PhysicsWorld::updateChain(Collider& c) {
    auto& chain = c.live_.chain;
    chain.clear();
    GameObject* end = c.live_.body ? &c.live_.body->gameObject() : nullptr;
    for (GameObject* o = &c.gameObject(); o; o = parentOf(o)) {
        chain.push_back(o);
        if (o == end) break;
    }
}

// Tells whether the recorded path still matches the hierarchy. It compares parents and does not
// look for Bodies newly added along the way; addBody detaches the affected colliders itself. The
// chain must not be empty, so the collider has to be attached.
bool PhysicsWorld::chainIntact(const Collider& c) const {
    const auto& chain = c.live_.chain;
    for (size_t i = 1; i < chain.size(); ++i)
        if (parentOf(chain[i - 1]) != chain[i]) return false;
    // A fixed collider must stay outside every body: its chain ends at a root.
    return c.live_.body || parentOf(chain.back()) == nullptr;
}

// Expects a detached collider. It joins the nearest body, or gets a static Box2D body of its own
// that detach destroys. The chain and the shape key both depend on live_.body, so they follow that
// choice, and the fixture comes last.
void PhysicsWorld::attach(Collider& c) {
    Body* b = resolveBody(c);
    if (b) {
        c.live_.body = b;
        c.live_.b2body = b->live_.b2;
        b->live_.colliders.push_back(&c);
    } else {
        const Transform& t = c.transform();
        const Vec3 p = t.position();
        const float r = t.rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = safePosition(p);
        def.angle = safeAngle(r * kDegToRad);
        c.live_.ownStatic = c.live_.b2body = b2_->CreateBody(&def);
        // Keeps the transform's own pose, not the adjusted one given to Box2D, because
        // syncCollider compares it with the transform to notice a move.
        c.live_.lastPos = {p.x, p.y};
        c.live_.lastRot = r;
    }
    updateChain(c);
    refreshShapeKey(c);
    createFixture(c);
}

void PhysicsWorld::detach(Collider& c) {
    // Goes first, while live_.body is still set, so the body's mass is recomputed without this
    // shape.
    destroyFixture(c);
    if (c.live_.ownStatic) {
        b2_->DestroyBody(c.live_.ownStatic);
        c.live_.ownStatic = nullptr;
    }
    if (Body* b = c.live_.body) {
        std::erase(b->live_.colliders, &c);
        c.live_.body = nullptr;
    }
    c.live_.b2body = nullptr;
    c.live_.chain.clear();
}

void PhysicsWorld::refreshShapeKey(Collider& c) {
    const Transform& t = c.transform();
    const Vec3 s = t.lossyScale();
    c.live_.scaleKey = {s.x, s.y};
    // A fixed collider, or one on the body's own object, sits at the body's origin, so it needs no
    // relative pose.
    if (c.live_.body && &c.live_.body->gameObject() != &c.gameObject()) {
        const Transform& bt = c.live_.body->transform();
        const Vec3 d = t.position() - bt.position();
        const float br = bt.rotation();
        const float a = -br * kDegToRad, cs = std::cos(a), sn = std::sin(a);
        // Turns the world offset into the body's frame. With the body at 90 degrees and the
        // collider 1 unit above it, d = (0, 1), cs = 0 and sn = -1, giving (1, 0). A pose that
        // moves along with the body thus keeps its key, apart from rounding.
        c.live_.relPos = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
        c.live_.relRot = t.rotation() - br;
    }
    // From here on syncCollider skips this collider until the version changes again.
    slot(c).version = t.worldVersion();
}

Collider::Geometry PhysicsWorld::geometryOf(const Collider& c) const {
    // The shape in the body's frame: the body sits at its object's position and
    // rotation; scale (mirroring included) is baked into the shape.
    const Transform& t = c.transform();
    const Transform& bt = c.live_.body ? c.live_.body->transform() : t;
    const Vec3 bp = bt.position();
    const float a = -bt.rotation() * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    auto rotate = [&](Vec3 d) { return Vec2{cs * d.x - sn * d.y, sn * d.x + cs * d.y}; };
    const Vec3 o = t.transformPoint({0, 0, 0});
    Collider::Frame f;
    // Three transformed points describe the whole frame: the origin, and both unit axes with the
    // origin subtracted. A scale of (2, 1) without rotation gives ex = (2, 0) and ey = (0, 1);
    // mirroring in x gives a negative ex.
    f.origin = rotate(o - bp);
    f.ex = rotate(t.transformPoint({1, 0, 0}) - o);
    f.ey = rotate(t.transformPoint({0, 1, 0}) - o);
    const Collider::Geometry g = c.geometry(f);
    bool fits = reachable(bp) && reachable(o);
    if (g.kind == Collider::Geometry::Kind::Polygon)
        for (const Vec2& v : g.vertices) fits = fits && within(v.x, kMaxShapeReach) && within(v.y, kMaxShapeReach);
    if (g.kind == Collider::Geometry::Kind::Circle)
        fits = fits && within(g.center.x, kMaxShapeReach) && within(g.center.y, kMaxShapeReach) &&
               within(g.radius, kMaxShapeReach);
    if (fits || (g.kind == Collider::Geometry::Kind::None && reachable(bp) && reachable(o))) return g;
    // insert succeeds once per creationOrder(), so the message is logged a single time although
    // the shape is refused at every attempt.
    if (refusedShapes_.insert(c.creationOrder()).second)
        log::error("Physics: the collider of '" + objectPath(c.gameObject()) +
                   "' lies or reaches too far (or is not a number) for the simulation; it is left out");
    return {};
}

void PhysicsWorld::createFixture(Collider& c) {
    if (c.live_.fixture || !c.live_.b2body) return;
    const Collider::Geometry g = geometryOf(c);

    // Both shapes are declared outside the switch because def.shape points at one of them until
    // CreateFixture has cloned it.
    b2PolygonShape poly;
    b2CircleShape circle;
    b2FixtureDef def;
    switch (g.kind) {
        case Collider::Geometry::Kind::None:
            return;  // scaled to (nearly) nothing: no shape until it grows again
        case Collider::Geometry::Kind::Polygon: {
            b2Vec2 v[4];
            for (int i = 0; i < 4; ++i) v[i] = toB2(g.vertices[static_cast<size_t>(i)]);
            poly.Set(v, 4);  // builds the hull counter-clockwise, also when mirrored
            def.shape = &poly;
            break;
        }
        case Collider::Geometry::Kind::Circle:
            circle.m_p = toB2(g.center);
            circle.m_radius = g.radius;
            def.shape = &circle;
            break;
    }
    def.density = 1.0f;  // only the distribution counts: the body's mass is set explicitly
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    // Links the fixture back to its collider, which must therefore not go away before the fixture
    // does.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Brought up to date before Box2D can ask the filter about this fixture, since shouldCollide
    // reads the slot.
    slot(c).layer = c.gameObject().layer;
    c.live_.fixture = c.live_.b2body->CreateFixture(&def);
    newProxies_ = true;
    ownSensorsDirty_ = true;
    // CreateFixture has just reset the mass from density and area; this puts the authored mass
    // back.
    if (c.live_.body) applyMass(*c.live_.body);
    wakeAround(c.live_.b2body);
}

void PhysicsWorld::destroyFixture(Collider& c) {
    b2Fixture* f = c.live_.fixture;
    if (!f) return;
    // Pairs tracked in ownPairs_ are unknown to Box2D, so it would not report their end.
    endOwnPairs(c);
    b2Body* body = f->GetBody();
    // Box2D reports the end of every touching contact and wakes the bodies that rested on it.
    body->DestroyFixture(f);
    c.live_.fixture = nullptr;
    ownSensorsDirty_ = true;
    if (c.live_.body) applyMass(*c.live_.body);
}

void PhysicsWorld::rebuildShape(Collider& c) {
    refreshShapeKey(c);
    // Recreate rather than edit in place only when the shape appears or vanishes;
    // otherwise edit it, so touching contacts persist through a growth.
    b2Fixture* f = c.live_.fixture;
    if (!f) {
        createFixture(c);
        return;
    }
    b2Body* body = f->GetBody();
    // The branches below follow the existing fixture's type, so a collider's geometry must keep
    // the kind, polygon or circle, that it was created with.
    const b2Shape::Type type = f->GetType();
    const Collider::Geometry g = geometryOf(c);
    if (g.kind == Collider::Geometry::Kind::None) {
        destroyFixture(c);
        return;
    }
    if (type == b2Shape::e_polygon) {
        b2Vec2 v[4];
        for (int i = 0; i < 4; ++i) v[i] = toB2(g.vertices[static_cast<size_t>(i)]);
        static_cast<b2PolygonShape*>(f->GetShape())->Set(v, 4);
    } else {
        auto* s = static_cast<b2CircleShape*>(f->GetShape());
        s->m_p = toB2(g.center);
        s->m_radius = g.radius;
    }
    // Re-placing the body at its own pose refreshes the broad-phase bounds.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    newProxies_ = true;
    // Editing a shape in place leaves Box2D's mass data as it was, so the inertia is worked out
    // again here.
    if (c.live_.body) applyMass(*c.live_.body);
    wakeAround(body);
}

// Wakes the body and every non-static body whose bounds overlap those of its fixtures. A static
// body is not woken itself but still wakes its neighbours, so crates asleep on a moved floor
// respond.
void PhysicsWorld::wakeAround(b2Body* body) {
    if (!body) return;
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    class Waker : public b2QueryCallback {
    public:
        explicit Waker(b2Body* self) : self_(self) {}
        bool ReportFixture(b2Fixture* f) override {
            b2Body* o = f->GetBody();
            if (o != self_ && o->GetType() != b2_staticBody) o->SetAwake(true);
            return true;
        }

    private:
        b2Body* self_;
    } waker(body);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetBody()->IsEnabled()) b2_->QueryAABB(&waker, f->GetAABB(0));
}

void PhysicsWorld::colliderKindChanged(Collider& c) {
    if (!c.live_.fixture) return;
    // Solid and trigger contacts are different events: end the old kind now.
    destroyFixture(c);
    createFixture(c);
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
    // A collider still waiting to be attached needs nothing here: attach builds its shape from the
    // current fields.
    if (c.live_.registered && c.live_.b2body) rebuildShape(c);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
    if (b2Fixture* f = c.live_.fixture) {
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
        // Touching contacts mix the values when they begin; refresh them.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            // The list covers the whole body, so contacts of its other fixtures are passed over.
            // By Box2D's default mixing, frictions 0.4 and 0.9 give sqrt(0.36) = 0.6, and
            // restitution takes the larger value.
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
        }
    }
}

// ---------------------------------------------------------------- bodies

b2Body* PhysicsWorld::createB2Body(const Body& b, Vec2 position, float radians, bool awake) {
    // The pose comes from the caller, since addBody takes it from the transform and rebuildWorld
    // from the old body. The velocities come from the fields, so rebuildWorld has to store the
    // live ones there first.
    b2BodyDef def;
    def.type = b.type_ == BodyType::Dynamic     ? b2_dynamicBody
               : b.type_ == BodyType::Kinematic ? b2_kinematicBody
                                                : b2_staticBody;
    def.position = safePosition({position.x, position.y, 0});
    def.angle = safeAngle(radians);
    def.linearVelocity = toB2(b.velocity_);
    def.angularVelocity = b.angularVelocity_ * kDegToRad;
    def.gravityScale = b.gravityScale_;
    def.linearDamping = b.linearDamping_;
    def.angularDamping = b.angularDamping_;
    def.fixedRotation = b.freezeRotation_;
    def.bullet = b.continuous_;
    def.allowSleep = b.canSleep_;
    def.enabled = b.simulated_;
    def.awake = awake;
    return b2_->CreateBody(&def);
}

void PhysicsWorld::addBody(Body& b) {
    if (b.live_.b2) return;
    const Transform& t = b.transform();
    const Vec3 p = t.position();
    const float r = t.rotation();
    b.live_.reset();
    b.live_.physics = this;
    // The serial keeps creation order for rebuildWorld; the index below is just the place in
    // bodies_ and changes when another body is removed.
    b.live_.serial = ++bodySerial_;
    b.live_.b2 = createB2Body(b, {p.x, p.y}, r * kDegToRad, true);
    b.live_.index = bodies_.size();
    b.live_.lastPos = {p.x, p.y};
    b.live_.lastRot = r;
    b.live_.seenVersion = t.worldVersion();
    // Two poses are remembered. lastPos is compared with the transform to detect a teleport,
    // lastBodyPos with the Box2D body so that writeBack can skip one that has not moved.
    b.live_.lastBodyPos = {p.x, p.y};
    b.live_.lastBodyAngle = safeAngle(r * kDegToRad);
    b.live_.preStepVelocity = b.velocity_;
    bodies_.push_back(&b);
    applyMass(b);

    // Colliders on this object and on children without a Body of their own now
    // move with this body.
    std::vector<GameObject*> stack{&b.gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object with a Body of its own keeps its colliders, and its whole subtree is left
        // alone.
        if (o != &b.gameObject() && o->getComponent<Body>()) continue;
        for (size_t i = 0; i < o->componentCount(); ++i) {
            auto* c = dynamic_cast<Collider*>(&o->componentAt(i));
            if (!c || !c->live_.registered || c->live_.body == &b) continue;
            detach(*c);
            markPending(*c);
        }
        // Pushed in reverse so that child 0 is popped and visited first.
        for (int i = o->transform().childCount() - 1; i >= 0; --i) stack.push_back(&o->transform().child(i).gameObject());
    }
}

// Sets a flag only; physicsStep does the rebuild at its start, just before flushPending puts the
// colliders back.
void PhysicsWorld::restart(World&) { rebuild_ = true; }

void PhysicsWorld::rebuildWorld() {
    // Colliders come off first (Box2D reports the end of their touching pairs),
    // to go back on at this step in creation order, as new ones do.
    std::vector<Collider*> colliders;
    for (const Slot& s : slots_) colliders.push_back(s.collider);
    std::sort(colliders.begin(), colliders.end(), [](auto* x, auto* y) { return x->live_.id < y->live_.id; });
    for (Collider* c : colliders) {
        // Pending colliders are already off their bodies and will be attached by the same flush.
        if (c->live_.pending) continue;
        detach(*c);
        markPending(*c);
    }
    // Bodies leave with their pose and motion and come back in creation order.
    std::vector<Body*> order = bodies_;
    std::sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->live_.serial < y->live_.serial; });
    struct Pose {
        Vec2 position;
        float angle;
        bool awake;
    };
    std::vector<Pose> poses;
    for (Body* b : order) {
        b2Body* old = b->live_.b2;
        poses.push_back({fromB2(old->GetPosition()), old->GetAngle(), old->IsAwake()});
        // createB2Body reads these fields, so storing the live motion here is what carries it into
        // the new world.
        b->velocity_ = fromB2(old->GetLinearVelocity());
        b->angularVelocity_ = old->GetAngularVelocity() * kRadToDeg;
    }
    const b2Vec2 gravity = b2_->GetGravity();
    b2_->SetContactListener(nullptr);
    b2_ = std::make_unique<b2World>(gravity);
    b2_->SetAllowSleeping(true);
    b2_->SetContinuousPhysics(true);
    b2_->SetContactListener(listener_.get());
    b2_->SetContactFilter(listener_.get());
    for (size_t i = 0; i < order.size(); ++i) {
        Body& b = *order[i];
        // Replaces the pointer into the destroyed world. Colliders hold none by now, because
        // detach cleared theirs.
        b.live_.b2 = createB2Body(b, poses[i].position, poses[i].angle, poses[i].awake);
        b.live_.colliders.clear();
        applyMass(b);
    }
    newProxies_ = true;
    ownSensorsDirty_ = true;
}

void PhysicsWorld::removeBody(Body& b) {
    b2Body* body = b.live_.b2;
    if (!body) return;
    b.velocity_ = fromB2(body->GetLinearVelocity());
    b.angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    // Its colliders fall back to the next body up, or become fixed.
    const auto attached = b.live_.colliders;
    for (Collider* c : attached) {
        detach(*c);
        if (c->live_.registered) markPending(*c);
    }
    // Comes after the loop, as the colliders' fixtures belong to this body and would be destroyed
    // along with it.
    b2_->DestroyBody(body);
    const size_t i = b.live_.index;
    bodies_[i] = bodies_.back();
    bodies_[i]->live_.index = i;
    bodies_.pop_back();
    PhysicsWorld* self = b.live_.physics;
    // Clears b2, so resolveBody passes over this Body when the pending colliders look for a new
    // one.
    b.live_.reset();
    b.live_.physics = self;
}

void PhysicsWorld::bodyTypeChanged(Body& b) {
    b2Body* body = b.live_.b2;
    if (!body) return;
    const b2BodyType t = b.type_ == BodyType::Dynamic     ? b2_dynamicBody
                         : b.type_ == BodyType::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
    if (body->GetType() == t) return;
    body->SetType(t);  // ends its contacts; pairs are found again at the next step
    // SetType has reset the mass from the fixtures, so a body that became dynamic needs its
    // authored mass again.
    applyMass(b);
    ownSensorsDirty_ = true;
    newProxies_ = true;
    wakeAround(body);
}

// Lets the shapes decide the centre and the spread of mass while mass_ sets the total. A 2 by 1
// box at density 1 weighs 2; with mass_ = 6, k is 3 and the inertia triples. Only dynamic bodies
// have mass in Box2D.
void PhysicsWorld::applyMass(Body& b) {
    b2Body* body = b.live_.b2;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md{};
    if (body->GetFixtureList()) {
        // Returns to the density-based values first; otherwise GetMassData would give back what
        // the last SetMassData stored.
        body->ResetMassData();
        body->GetMassData(&md);
    }
    if (md.mass > 0) {
        const float k = b.mass_ / md.mass;
        md.mass = b.mass_;
        md.I *= k;  // about the body origin; scales with density like the mass
    } else {
        md.mass = b.mass_;
        md.center = {0, 0};
        // Without shapes there is no inertia to scale, so one is made up: a mass of 3 gives 0.5.
        md.I = b.mass_ * (1.0f / 6.0f);  // a unit square's
    }
    body->SetMassData(&md);
}

void PhysicsWorld::teleportBody(Body& b, Vec2 position, float radians) {
    b2Body* body = b.live_.b2;
    if (!body) return;
    // Out of reach the body stays where it is (Box2D would lose its shapes' precision).
    if (!reachable({position.x, position.y, 0})) return;
    body->SetTransform(toB2(position), safeAngle(radians));
    // Recorded as already known, so writeBack has nothing to write if the step leaves the body at
    // this pose.
    b.live_.lastBodyPos = position;
    b.live_.lastBodyAngle = radians;
    newProxies_ = true;
    wakeAround(body);
}

}  // namespace eng
