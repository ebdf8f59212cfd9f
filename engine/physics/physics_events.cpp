// Events of a step: Box2D's reports, persists, and delivery to components.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

using namespace physics_detail;

namespace {

uint8_t momentBit(int phase) { return static_cast<uint8_t>(1u << phase); }

// Calls `f` on each component that handles the moment, by index (handlers may add components).
template <class F>
void eachComponent(GameObject& o, bool trigger, uint8_t bit, F&& f) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        if (!o.activeInHierarchy()) return;  // a handler deactivated it
        Component& c = o.componentAt(i);
        const TypeInfo& t = c.typeInfo();
        if ((trigger ? t.triggerMoments : t.contactMoments) & bit) f(c);
    }
}

bool handles(const GameObject& o, bool trigger, uint8_t bit) {
    if (!o.activeInHierarchy()) return false;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const TypeInfo& t = o.componentAt(i).typeInfo();
        if ((trigger ? t.triggerMoments : t.contactMoments) & bit) return true;
    }
    return false;
}

// Does anything on the collider's object or its body's object handle the moment?
bool heard(const Collider& c, bool trigger, uint8_t bit) {
    const GameObject& own = c.gameObject();
    const GameObject& body = c.bodyObject();
    return handles(own, trigger, bit) || (&body != &own && handles(body, trigger, bit));
}

}  // namespace

void PhysicsWorld::collectPersists() {
    // Handlers read points against the transforms after the step: express the
    // step's begin points there too (Box2D reported them before solving).
    for (size_t i = firstStepEvent_; i < queue_.size(); ++i) {
        Event& e = queue_[i];
        if (e.phase != Phase::Begin || e.trigger) continue;
        auto it = touching_.find(e.key);
        if (it != touching_.end() && it->second.beganStep == stepSerial_) fillPoints(e, it->second.contact);
    }
    // Every touching pair, sleeping bodies included (stand timers count on it).
    const uint8_t persist = momentBit(static_cast<int>(Phase::Persist));
    for (auto& [key, st] : touching_) {
        if (st.beganStep == stepSerial_) continue;
        // Most pairs (a crate on a ground tile) have nobody listening: skip their points.
        if (!heard(*st.a, st.trigger, persist) && !heard(*st.b, st.trigger, persist)) continue;
        Event e;
        e.phase = Phase::Persist;
        e.trigger = st.trigger;
        e.a = st.a;
        e.b = st.b;
        e.key = key;
        if (!st.trigger) fillPoints(e, st.contact);
        e.velA = velocityOf(*st.a);
        e.velB = velocityOf(*st.b);
        queue_.push_back(e);
    }
    for (auto& [key, st] : ownPairs_) {
        if (st.beganStep == stepSerial_) continue;
        if (!heard(*st.a, true, persist) && !heard(*st.b, true, persist)) continue;
        Event e;
        e.phase = Phase::Persist;
        e.trigger = true;
        e.a = st.a;
        e.b = st.b;
        e.key = key;
        queue_.push_back(e);
    }
}

// ---------------------------------------------------------------- Box2D's reports

PhysicsWorld::Event PhysicsWorld::eventOf(b2Contact* contact, Phase phase) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    // The older collider comes first, so a pair reads the same whichever way Box2D reports it.
    Event e;
    e.phase = phase;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = ca->live_.id < cb->live_.id ? ca : cb;
    e.b = e.a == ca ? cb : ca;
    e.key = pairKey(*e.a, *e.b);
    e.velA = velocityOf(*e.a);
    e.velB = velocityOf(*e.b);
    return e;
}

void PhysicsWorld::onBegin(b2Contact* contact) {
    Event e = eventOf(contact, Phase::Begin);
    touching_[e.key] = PairState{contact, e.a, e.b, e.trigger, stepSerial_};
    if (!e.trigger) fillPoints(e, contact);
    push(e);
}

void PhysicsWorld::onEnd(b2Contact* contact) {
    Event e = eventOf(contact, Phase::End);
    touching_.erase(e.key);
    push(e);
}

void PhysicsWorld::push(Event e) {
    if (e.phase == Phase::End) {
        auto dying = [](const Collider* c) { return c->destroying() || c->gameObject().destroying(); };
        // An end reported between steps, or by an object on its way out, may be
        // delivered after one side is gone.
        if (!inStep_ || dying(e.a) || dying(e.b)) keep(e);
        if (delivering_) ++endsDuringDelivery_;
    }
    queue_.push_back(e);
}

void PhysicsWorld::keep(Event& e) {
    if (e.kept >= 0) return;
    Kept k;
    for (int i = 0; i < 2; ++i) {
        const Collider* c = i == 0 ? e.a : e.b;
        if (c) k[static_cast<size_t>(i)] = {&c->gameObject(), &c->bodyObject(), c->bodyObject().tag};
    }
    e.kept = static_cast<int>(kept_.size());
    kept_.push_back(std::move(k));
}

void PhysicsWorld::forgetCollider(const Collider& c) {
    // Its memory goes now: queued events keep only who hears them and the tags.
    for (Event& e : queue_) {
        if (e.a != &c && e.b != &c) continue;
        keep(e);
        if (e.a == &c) e.a = nullptr;
        if (e.b == &c) e.b = nullptr;
    }
}

Vec2 PhysicsWorld::velocityOf(const Collider& c) const {
    const Body* b = c.live_.body;
    if (!b || !b->live_.b2) return {};
    return useSnapshot_ ? b->live_.preStepVelocity : fromB2(b->live_.b2->GetLinearVelocity());
}

void PhysicsWorld::fillPoints(Event& e, b2Contact* contact) const {
    if (contact->GetManifold()->pointCount == 0) return;
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    const bool aIsA = colliderOf(fa) == e.a;
    const b2Fixture* fx = aIsA ? fa : fb;  // our a
    const b2Fixture* fy = aIsA ? fb : fa;
    const b2Transform& xx = fx->GetBody()->GetTransform();
    const b2Transform& xy = fy->GetBody()->GetTransform();
    b2WorldManifold wm;
    int n = 0;
    if (!aIsA && fx->GetType() == b2Shape::e_polygon && fy->GetType() == b2Shape::e_polygon) {
        // Box2D chose the other polygon as A: collide them in our order, so the
        // reference face (and with it normal and points) is the same either way.
        b2Manifold m;
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(fx->GetShape()), xx,
                          static_cast<const b2PolygonShape*>(fy->GetShape()), xy);
        n = m.pointCount;
        if (n > 0) {
            wm.Initialize(&m, xx, fx->GetShape()->m_radius, xy, fy->GetShape()->m_radius);
            e.normalA = -fromB2(wm.normal);
        }
    }
    if (n == 0) {
        n = contact->GetManifold()->pointCount;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from its fixture A to B; ours from b toward a.
        const Vec2 nAB = fromB2(wm.normal);
        e.normalA = aIsA ? -nAB : nAB;
    }
    // Box2D puts points halfway through its skin and may clip them past a face
    // by the skin. Keep them within the overlap of both shapes' bounds; along
    // an axis where the shapes are apart, each side gets the point on its own
    // face. So a side touch never reports a height above the shorter shape.
    const Bounds ba = coreBounds(fx), bb = coreBounds(fy);
    auto axis = [](float v, float aLo, float aHi, float bLo, float bHi, float& outA, float& outB) {
        const float lo = std::max(aLo, bLo), hi = std::min(aHi, bHi);
        if (lo <= hi) {
            outA = outB = std::clamp(v, lo, hi);
        } else if (aHi < bLo) {
            outA = aHi;
            outB = bLo;
        } else {
            outA = aLo;
            outB = bHi;
        }
    };
    Vec2 pts[2];
    for (int i = 0; i < n; ++i) pts[i] = fromB2(wm.points[i]);
    // An order that does not depend on Box2D's: lowest first, then leftmost
    // (so a side touch reports its lower end first).
    if (n == 2) {
        const bool swap = std::fabs(pts[0].y - pts[1].y) > 1e-4f ? pts[1].y < pts[0].y : pts[1].x < pts[0].x;
        if (swap) std::swap(pts[0], pts[1]);
    }
    e.pointCount = n;
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<size_t>(i);
        axis(pts[i].x, ba.min.x, ba.max.x, bb.min.x, bb.max.x, e.points[k].x, e.pointsB[k].x);
        axis(pts[i].y, ba.min.y, ba.max.y, bb.min.y, bb.max.y, e.points[k].y, e.pointsB[k].y);
    }
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::deliverEvents() {
    delivering_ = true;
    endsDuringDelivery_ = 0;
    // By index: handlers may add events (ends of contacts they break) to the back.
    for (size_t i = 0; i < queue_.size(); ++i) deliver(i);
    queue_.clear();
    kept_.clear();
    delivering_ = false;
}

void PhysicsWorld::deliver(size_t i) {
    {
        const Event& e = queue_[i];
        if (e.phase != Phase::End && (!e.a || !e.b)) return;
        // A handler may have broken this pair earlier in the delivery.
        if (e.phase == Phase::Persist && endsDuringDelivery_ > 0 && !touching_.count(e.key) && !ownPairs_.count(e.key))
            return;
    }
    deliverSide(i, true);
    deliverSide(i, false);  // re-read: the first side's handlers may have changed the world
}

void PhysicsWorld::deliverSide(size_t i, bool sideA) {
    const Event e = queue_[i];
    Collider* self = sideA ? e.a : e.b;
    Collider* other = sideA ? e.b : e.a;
    if (e.phase != Phase::End && (!self || !other)) return;
    const Side* mine = e.kept >= 0 ? &kept_[static_cast<size_t>(e.kept)][sideA ? 0 : 1] : nullptr;
    const Side* theirs = e.kept >= 0 ? &kept_[static_cast<size_t>(e.kept)][sideA ? 1 : 0] : nullptr;
    GameObject* own = self ? &self->gameObject() : mine ? mine->object.get() : nullptr;
    GameObject* bodyObj = self ? &self->bodyObject() : mine ? mine->bodyObject.get() : nullptr;
    if (bodyObj == own) bodyObj = nullptr;
    const uint8_t bit = momentBit(static_cast<int>(e.phase));
    if (e.trigger) {
        if (!other) return;  // the handlers take the other collider itself
        auto call = [&](Component& c) {
            switch (e.phase) {
                case Phase::Begin: c.onTriggerBegin(*other); break;
                case Phase::Persist: c.onTriggerPersist(*other); break;
                case Phase::End: c.onTriggerEnd(*other); break;
            }
        };
        if (own) eachComponent(*own, true, bit, call);
        if (bodyObj) eachComponent(*bodyObj, true, bit, call);
        return;
    }
    if (!(own && handles(*own, false, bit)) && !(bodyObj && handles(*bodyObj, false, bit))) return;
    Contact c;
    std::string lostTag;  // kept_ may grow during the calls: the contact keeps its own copy
    if (other) {
        c.other = &other->bodyObject();
        c.otherCollider = other;
        c.otherBody = other->live_.body;
    } else if (theirs) {
        c.other = theirs->bodyObject.get();
        lostTag = theirs->tag;
        c.keptTag = &lostTag;
    }
    c.ownCollider = self;
    c.ownBody = self ? self->live_.body : nullptr;
    if (e.phase != Phase::End) {
        c.pointCount = e.pointCount;
        c.points = sideA ? e.points : e.pointsB;
        c.normal = sideA ? e.normalA : -e.normalA;
    }
    c.ownVelocity = sideA ? e.velA : e.velB;
    c.otherVelocity = sideA ? e.velB : e.velA;
    auto call = [&](Component& comp) {
        switch (e.phase) {
            case Phase::Begin: comp.onContactBegin(c); break;
            case Phase::Persist: comp.onContactPersist(c); break;
            case Phase::End: comp.onContactEnd(c); break;
        }
    };
    if (own) eachComponent(*own, false, bit, call);
    if (bodyObj) eachComponent(*bodyObj, false, bit, call);
}

}  // namespace eng
