// One physics step: transforms to bodies, Box2D, bodies to transforms, our
// own trigger pairs. Events and their delivery are in physics_events.cpp.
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
    if (rebuild_) {
        rebuild_ = false;
        rebuildWorld();
    }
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
            const bool wasInReach = reachable({L.lastPos.x, L.lastPos.y, 0});
            if (reachable(p)) L.ownStatic->SetTransform({p.x, p.y}, safeAngle(r * kDegToRad));
            L.lastPos = {p.x, p.y};
            L.lastRot = r;
            newProxies_ = true;
            wakeAround(L.ownStatic);
            if (wasInReach != reachable(p)) {
                // Out of reach the shape leaves the simulation; back in reach it returns.
                rebuildShape(c);
                return;
            }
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
            it = endOwnPair(it);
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
        it = endOwnPair(it);
    }
}

std::map<uint64_t, PhysicsWorld::PairState>::iterator PhysicsWorld::endOwnPair(
    std::map<uint64_t, PairState>::iterator it) {
    Event e;
    e.phase = Phase::End;
    e.trigger = true;
    e.a = it->second.a;
    e.b = it->second.b;
    e.key = it->first;
    push(e);
    return ownPairs_.erase(it);
}

}  // namespace eng
