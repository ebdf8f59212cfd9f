// One physics step: transforms to bodies, Box2D, bodies to transforms, then
// the step's contact and trigger events.
#include <algorithm>

#include "engine/core/game_object.h"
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

int depthOf(const GameObject& o) {
    int d = 0;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

void PhysicsWorld::physicsStep(World&, float step) {
    inStep_ = true;
    ++stepSerial_;
    flushPending();
    syncBeforeStep(step);
    if (newProxies_) {
        // Teleports, new shapes and refilters find their pairs before this step, not after it.
        const_cast<b2ContactManager&>(b2_->GetContactManager()).FindNewContacts();
        newProxies_ = false;
    }
    useSnapshot_ = true;
    firstStepEvent_ = queue_.size();
    b2_->Step(step, settings_.velocityIterations, settings_.positionIterations);
    syncAfterStep();
    updateOwnOverlaps();
    writeBack();
    collectPersists();
    deliverEvents();
    useSnapshot_ = false;
    inStep_ = false;
}

// ---------------------------------------------------------------- before the step

void PhysicsWorld::syncBeforeStep(float step) {
    for (Body* b : bodies_) {
        auto& L = b->live_;
        b2Body* body = L.b2;
        const Transform& t = b->transform();
        if (t.worldVersion() != L.seenVersion) {
            const Vec3 p = t.position();
            const float r = t.rotation();
            L.seenVersion = t.worldVersion();
            if (p.x != L.lastPos.x || p.y != L.lastPos.y || r != L.lastRot) {
                // Moved by its transform (or its parent's): a teleport that keeps velocity.
                teleportBody(*b, {p.x, p.y}, r * kDegToRad);
                L.lastPos = {p.x, p.y};
                L.lastRot = r;
            }
        }
        if (body->GetType() == b2_staticBody) {
            L.preStepVelocity = {};
            L.moveTarget.reset();
            L.moveAngle.reset();
            continue;
        }
        b2Vec2 v = body->GetLinearVelocity();
        bool setV = false;
        if (L.moveTarget) {
            L.keptVelocity = fromB2(v);
            v = (toB2(*L.moveTarget) - body->GetPosition());
            v *= 1.0f / step;
            setV = true;
            body->SetAwake(true);
        }
        if (L.moveAngle) {
            L.keptAngular = body->GetAngularVelocity();
            body->SetAngularVelocity((*L.moveAngle - body->GetAngle()) / step);
            body->SetAwake(true);
        }
        if (b->freezeX_ || b->freezeY_) {
            L.frozenPos = fromB2(body->GetPosition());
            if (b->freezeX_ && v.x != 0) v.x = 0, setV = true;
            if (b->freezeY_ && v.y != 0) v.y = 0, setV = true;
        }
        if (setV) body->SetLinearVelocity(v);
        L.preStepVelocity = fromB2(v);
    }
    // syncCollider never adds or removes colliders.
    for (const Slot *s = slots_.data(), *end = s + slots_.size(); s != end; ++s)
        if (s->object->layer != s->layer || s->object->transform().worldVersion() != s->version) syncCollider(*s->collider);
}

void PhysicsWorld::syncCollider(Collider& c) {
    auto& L = c.live_;
    if (!L.b2body) return;  // waiting in the pending list
    GameObject& o = c.gameObject();
    Slot& s = slot(c);
    if (o.layer != s.layer) {
        // A layer changed at run time: Box2D refilters the contacts at this step.
        s.layer = o.layer;
        if (L.fixture) {
            L.fixture->Refilter();
            newProxies_ = true;
            wakeAround(L.b2body);
        }
    }
    const Transform& t = o.transform();
    if (t.worldVersion() == s.version) return;  // nothing above it moved, scaled or re-parented
    if (!chainIntact(c)) {
        // Re-parented: it may now belong to another body, or to none.
        if (resolveBody(c) == L.body) {
            updateChain(c);
        } else {
            detach(c);
            attach(c);
            return;
        }
    }
    if (L.ownStatic) {
        const Vec3 p = t.position();
        const float r = t.rotation();
        if (p.x != L.lastPos.x || p.y != L.lastPos.y || r != L.lastRot) {
            L.ownStatic->SetTransform({p.x, p.y}, r * kDegToRad);
            L.lastPos = {p.x, p.y};
            L.lastRot = r;
            newProxies_ = true;
            wakeAround(L.ownStatic);
        }
    }
    const Vec2 scale = L.scaleKey, pos = L.relPos;
    const float rot = L.relRot;
    refreshShapeKey(c);  // notes the version read
    if (scale.x != L.scaleKey.x || scale.y != L.scaleKey.y || pos.x != L.relPos.x || pos.y != L.relPos.y ||
        rot != L.relRot)
        rebuildShape(c);
}

// ---------------------------------------------------------------- after the step

void PhysicsWorld::syncAfterStep() {
    for (Body* b : bodies_) {
        auto& L = b->live_;
        b2Body* body = L.b2;
        if (body->GetType() == b2_staticBody) continue;
        if (L.moveTarget) {
            body->SetLinearVelocity(toB2(L.keptVelocity));
            L.moveTarget.reset();
        }
        if (L.moveAngle) {
            body->SetAngularVelocity(L.keptAngular);
            L.moveAngle.reset();
        }
        if (b->freezeX_ || b->freezeY_) {
            const b2Vec2 at = body->GetPosition();
            b2Vec2 want = at;
            if (b->freezeX_) want.x = L.frozenPos.x;
            if (b->freezeY_) want.y = L.frozenPos.y;
            if (want.x != at.x || want.y != at.y) body->SetTransform(want, body->GetAngle());
            b2Vec2 v = body->GetLinearVelocity();
            if (b->freezeX_) v.x = 0;
            if (b->freezeY_) v.y = 0;
            body->SetLinearVelocity(v);
        }
    }
}

void PhysicsWorld::writeBack() {
    writeOrder_.clear();
    for (Body* b : bodies_) {
        b2Body* body = b->live_.b2;
        if (body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        if (p.x == b->live_.lastBodyPos.x && p.y == b->live_.lastBodyPos.y && a == b->live_.lastBodyAngle) continue;
        writeOrder_.push_back({depthOf(b->gameObject()), b});
    }
    bool movedParents = false;
    auto write = [&](Body& b) {
        auto& L = b.live_;
        const b2Vec2 p = L.b2->GetPosition();
        const float a = L.b2->GetAngle();
        Transform& t = b.transform();
        const float z = t.position().z;
        // A parent written before it changed its world rotation too.
        if (a != L.lastBodyAngle || t.worldVersion() != L.seenVersion) t.setRotation(a * kRadToDeg);
        t.setPosition({p.x, p.y, z});
        // Keep what the transform reads back, so float round-off is no teleport.
        const Vec3 np = t.position();
        L.lastPos = {np.x, np.y};
        L.lastRot = t.rotation();
        L.seenVersion = t.worldVersion();
        L.lastBodyPos = fromB2(p);
        L.lastBodyAngle = a;
        movedParents |= t.childCount() > 0;
    };
    // Parents first: writing a parent moves its children's transforms.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_) write(*b);
    if (!movedParents) return;
    // A body under a parent the simulation moved keeps its own world pose,
    // resting or asleep: it simulates in world space. (A parent moved by its
    // transform instead carries it along, through the teleport at the next step.)
    writeOrder_.clear();
    for (Body* b : bodies_)
        if (b->transform().worldVersion() != b->live_.seenVersion) writeOrder_.push_back({depthOf(b->gameObject()), b});
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_)
        if (b->transform().worldVersion() != b->live_.seenVersion) write(*b);
}

void PhysicsWorld::updateOwnOverlaps() {
    // Box2D pairs a trigger only with a dynamic body; a kinematic body against a
    // fixed or kinematic trigger (and a kinematic trigger against fixed colliders)
    // is ours. Every such pair has a kinematic side, and there are few of those.
    if (ownSensorsDirty_) {
        ownSensors_.clear();
        ownKinematic_.clear();
        for (const Slot& sl : slots_) {
            Collider* c = sl.collider;
            if (!c->live_.fixture) continue;
            const b2BodyType t = c->live_.b2body->GetType();
            if (c->isTrigger_ && t != b2_dynamicBody) ownSensors_.push_back(c);
            if (t == b2_kinematicBody) ownKinematic_.push_back(c);
        }
        auto byId = [](auto* x, auto* y) { return x->live_.id < y->live_.id; };
        std::sort(ownSensors_.begin(), ownSensors_.end(), byId);
        std::sort(ownKinematic_.begin(), ownKinematic_.end(), byId);
        ownSensorsDirty_ = false;
    }
    if ((ownSensors_.empty() || ownKinematic_.empty()) && ownPairs_.empty()) return;

    auto& found = ownFound_;
    found.clear();
    auto consider = [&](Collider* s, Collider* o) {
        b2Fixture* fs = s->live_.fixture;
        b2Fixture* fo = o->live_.fixture;
        b2Body* bs = fs->GetBody();
        b2Body* bo = fo->GetBody();
        if (bs == bo || !bs->IsEnabled() || !bo->IsEnabled()) return;
        if (!b2TestOverlap(fs->GetAABB(0), fo->GetAABB(0))) return;
        if (!shouldCollide(*s, *o)) return;
        if (!b2TestOverlap(fs->GetShape(), 0, fo->GetShape(), 0, bs->GetTransform(), bo->GetTransform())) return;
        Collider* lo = s->live_.id < o->live_.id ? s : o;
        found.push_back({pairKey(*s, *o), {lo, lo == s ? o : s}});
    };
    // Triggers against kinematic colliders (kinematic triggers included).
    for (Collider* s : ownSensors_)
        for (Collider* k : ownKinematic_) consider(s, k);
    // Kinematic triggers against fixed solid colliders, through the broad phase.
    struct Collect : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* f) override {
            out->push_back(f);
            return true;
        }
    } collect;
    collect.out = &scratch_;
    for (Collider* s : ownSensors_) {
        if (s->live_.b2body->GetType() != b2_kinematicBody) continue;
        scratch_.clear();
        b2_->QueryAABB(&collect, s->live_.fixture->GetAABB(0));
        for (b2Fixture* f : scratch_)
            if (f->GetBody()->GetType() == b2_staticBody && !f->IsSensor()) consider(s, colliderOf(f));
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                found.end());

    auto it = ownPairs_.begin();
    size_t k = 0;
    auto begin = [&](uint64_t key, Collider* a, Collider* b) {
        ownPairs_.emplace_hint(it, key, PairState{nullptr, a, b, true, stepSerial_});
        Event e;
        e.phase = Phase::Begin;
        e.trigger = true;
        e.a = a;
        e.b = b;
        e.key = key;
        push(e);
    };
    while (it != ownPairs_.end() || k < found.size()) {
        if (it == ownPairs_.end() || (k < found.size() && found[k].first < it->first)) {
            begin(found[k].first, found[k].second.first, found[k].second.second);
            ++k;
        } else if (k == found.size() || it->first < found[k].first) {
            Event e;
            e.phase = Phase::End;
            e.trigger = true;
            e.a = it->second.a;
            e.b = it->second.b;
            e.key = it->first;
            push(e);
            it = ownPairs_.erase(it);
        } else {
            ++it;
            ++k;
        }
    }
}

void PhysicsWorld::endOwnPairs(const Collider& c) {
    for (auto it = ownPairs_.begin(); it != ownPairs_.end();) {
        if (it->second.a != &c && it->second.b != &c) {
            ++it;
            continue;
        }
        Event e;
        e.phase = Phase::End;
        e.trigger = true;
        e.a = it->second.a;
        e.b = it->second.b;
        e.key = it->first;
        push(e);
        it = ownPairs_.erase(it);
    }
}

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

void PhysicsWorld::onBegin(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    Collider* a = ca->live_.id < cb->live_.id ? ca : cb;
    Collider* b = a == ca ? cb : ca;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    const uint64_t key = pairKey(*a, *b);
    touching_[key] = PairState{contact, a, b, trigger, stepSerial_};
    Event e;
    e.phase = Phase::Begin;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    e.key = key;
    if (!trigger) fillPoints(e, contact);
    e.velA = velocityOf(*a);
    e.velB = velocityOf(*b);
    push(e);
}

void PhysicsWorld::onEnd(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    Collider* a = ca->live_.id < cb->live_.id ? ca : cb;
    Collider* b = a == ca ? cb : ca;
    const uint64_t key = pairKey(*a, *b);
    touching_.erase(key);
    Event e;
    e.phase = Phase::End;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = a;
    e.b = b;
    e.key = key;
    e.velA = velocityOf(*a);
    e.velB = velocityOf(*b);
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
