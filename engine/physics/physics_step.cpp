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
        const Vec3 p = t.position();
        const float r = t.rotation();
        if (p.x != L.lastPos.x || p.y != L.lastPos.y || r != L.lastRot) {
            // Moved by its transform (or its parent's): a teleport that keeps velocity.
            teleportBody(*b, {p.x, p.y}, r * kDegToRad);
            L.lastPos = {p.x, p.y};
            L.lastRot = r;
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
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
}

void PhysicsWorld::syncCollider(Collider& c) {
    auto& L = c.live_;
    if (!L.b2body) return;  // waiting in the pending list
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
    GameObject& o = c.gameObject();
    if (o.layer != L.filterLayer) {
        // A layer changed at run time: Box2D refilters the contacts at this step.
        L.filterLayer = o.layer;
        if (L.fixture) {
            L.fixture->Refilter();
            newProxies_ = true;
            wakeAround(L.b2body);
        }
    }
    const Transform& t = o.transform();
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
    const Vec3 s = t.lossyScale();
    bool changed = s.x != L.scaleKey.x || s.y != L.scaleKey.y;
    if (!changed && L.body && &L.body->gameObject() != &o) {
        const Vec2 pos = L.relPos;
        const float rot = L.relRot;
        refreshShapeKey(c);
        changed = pos.x != L.relPos.x || pos.y != L.relPos.y || rot != L.relRot;
    }
    if (changed) rebuildShape(c);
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
    // Parents first: writing a parent moves its children's transforms.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_) {
        auto& L = b->live_;
        b2Body* body = L.b2;
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        Transform& t = b->transform();
        t.setPosition({p.x, p.y, t.position().z});
        const float deg = a * kRadToDeg;
        if (t.rotation() != deg) t.setRotation(deg);
        // Keep what the transform reads back, so float round-off is no teleport.
        const Vec3 np = t.position();
        L.lastPos = {np.x, np.y};
        L.lastRot = t.rotation();
        L.lastBodyPos = fromB2(p);
        L.lastBodyAngle = a;
    }
}

void PhysicsWorld::updateOwnOverlaps() {
    // Box2D pairs a trigger only with a dynamic body; kinematic bodies against
    // fixed or kinematic triggers (and kinematic triggers against them) are ours.
    if (ownSensorsDirty_) {
        ownSensors_.clear();
        for (Collider* c : colliders_)
            if (c->isTrigger_ && c->live_.fixture && c->live_.b2body->GetType() != b2_dynamicBody)
                ownSensors_.push_back(c);
        std::sort(ownSensors_.begin(), ownSensors_.end(), [](auto* x, auto* y) { return x->live_.id < y->live_.id; });
        ownSensorsDirty_ = false;
    }
    if (ownSensors_.empty() && ownPairs_.empty()) return;

    struct Collect : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* f) override {
            out->push_back(f);
            return true;
        }
    } collect;
    collect.out = &scratch_;
    std::vector<std::pair<uint64_t, std::pair<Collider*, Collider*>>> found;
    for (Collider* s : ownSensors_) {
        b2Body* sb = s->live_.b2body;
        if (!sb->IsEnabled()) continue;
        scratch_.clear();
        b2_->QueryAABB(&collect, s->live_.fixture->GetAABB(0));
        for (b2Fixture* f : scratch_) {
            b2Body* ob = f->GetBody();
            if (ob == sb || ob->GetType() == b2_dynamicBody) continue;
            if (sb->GetType() != b2_kinematicBody && ob->GetType() != b2_kinematicBody) continue;
            Collider* o = colliderOf(f);
            if (!shouldCollide(*s, *o)) continue;
            if (!b2TestOverlap(s->live_.fixture->GetShape(), 0, f->GetShape(), 0, sb->GetTransform(), ob->GetTransform()))
                continue;
            Collider* lo = s->live_.id < o->live_.id ? s : o;
            Collider* hi = lo == s ? o : s;
            found.push_back({pairKey(*s, *o), {lo, hi}});
        }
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
        push(std::move(e));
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
            push(std::move(e));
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
        push(std::move(e));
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
    for (auto& [key, st] : touching_) {
        if (st.beganStep == stepSerial_) continue;
        Event e;
        e.phase = Phase::Persist;
        e.trigger = st.trigger;
        e.a = st.a;
        e.b = st.b;
        e.key = key;
        if (!st.trigger) fillPoints(e, st.contact);
        e.velA = velocityOf(*st.a);
        e.velB = velocityOf(*st.b);
        queue_.push_back(std::move(e));
    }
    for (auto& [key, st] : ownPairs_) {
        if (st.beganStep == stepSerial_) continue;
        Event e;
        e.phase = Phase::Persist;
        e.trigger = true;
        e.a = st.a;
        e.b = st.b;
        e.key = key;
        queue_.push_back(std::move(e));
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
    push(std::move(e));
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
    push(std::move(e));
}

void PhysicsWorld::push(Event e) {
    if (e.phase == Phase::End) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        auto dying = [](const Collider* c) { return c->destroying() || c->gameObject().destroying(); };
        // An end reported between steps, or by an object on its way out, may be
        // delivered after one side is gone: keep who hears it and the tags tested.
        if (!inStep_ || dying(a) || dying(b)) {
            for (int i = 0; i < 2; ++i) {
                Collider* c = i == 0 ? a : b;
                e.kept[static_cast<size_t>(i)] = {&c->gameObject(), &c->bodyObject(), c->bodyObject().tag};
            }
        }
        if (delivering_) ++endsDuringDelivery_;
    }
    queue_.push_back(std::move(e));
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
    const bool aIsA = colliderOf(fa) == e.a.get();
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

namespace {

template <class F>
void eachComponent(GameObject& o, F&& f) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        if (!o.activeInHierarchy()) return;  // a handler deactivated it
        f(o.componentAt(i));
    }
}

}  // namespace

void PhysicsWorld::deliverEvents() {
    delivering_ = true;
    endsDuringDelivery_ = 0;
    // By index: handlers may add events (ends of contacts they break) to the back.
    for (size_t i = 0; i < queue_.size(); ++i) deliver(queue_[i]);
    queue_.clear();
    delivering_ = false;
}

void PhysicsWorld::deliver(const Event& e) {
    if (e.phase != Phase::End && (!e.a || !e.b)) return;
    if (e.phase == Phase::Persist && endsDuringDelivery_ > 0) {
        // A handler may have broken this pair earlier in the delivery.
        if (!touching_.count(e.key) && !ownPairs_.count(e.key)) return;
    }
    deliverSide(e, true);
    deliverSide(e, false);
}

void PhysicsWorld::deliverSide(const Event& e, bool sideA) {
    Collider* self = (sideA ? e.a : e.b).get();
    Collider* other = (sideA ? e.b : e.a).get();
    const Event::Side& mine = e.kept[sideA ? 0 : 1];
    const Event::Side& theirs = e.kept[sideA ? 1 : 0];
    GameObject* own = self ? &self->gameObject() : mine.object.get();
    GameObject* bodyObj = self ? &self->bodyObject() : mine.bodyObject.get();
    if (bodyObj == own) bodyObj = nullptr;
    if (e.trigger) {
        if (!other) return;  // the handlers take the other collider itself
        auto call = [&](Component& c) {
            switch (e.phase) {
                case Phase::Begin: c.onTriggerBegin(*other); break;
                case Phase::Persist: c.onTriggerPersist(*other); break;
                case Phase::End: c.onTriggerEnd(*other); break;
            }
        };
        if (own) eachComponent(*own, call);
        if (bodyObj) eachComponent(*bodyObj, call);
        return;
    }
    Contact c;
    if (other) {
        c.other = &other->bodyObject();
        c.otherCollider = other;
        c.otherBody = other->live_.body;
    } else {
        c.other = theirs.bodyObject.get();
        c.keptTag = &theirs.tag;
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
    if (own) eachComponent(*own, call);
    if (bodyObj) eachComponent(*bodyObj, call);
}

}  // namespace eng
