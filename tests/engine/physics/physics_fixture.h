/*
 * Builds a small physics world, steps it by a virtual clock and records what its objects hear.
 * Each box gets a ContactLog that points at the fixture's one log, so events of all objects lie
 * there in order of delivery. A test builds boxes, runs frames or seconds, then counts or reads
 * the records. Taking the log empties it, which separates the events of one phase from those of
 * the next.
 */
#pragma once
// A world with physics, builders for boxed objects, and a component that
// writes every contact and trigger event it receives into a shared log.
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"

namespace test {

struct Hit {
    std::string receiver, what, other;
    eng::Contact contact;  // pointers only valid in the frame it was logged
    eng::Vec2 localPoint;  // first point in the receiver's local frame
    // Every contact point in the receiver's local frame, converted when logged, so later movement
    // does not alter them.
    std::vector<eng::Vec2> localPoints;
};

class ContactLog : public eng::Component {
    TRAPLINE_COMPONENT(ContactLog)
public:
    std::vector<Hit>* log = nullptr;
    void onContactBegin(const eng::Contact& c) override { note("contactBegin", c); }
    void onContactPersist(const eng::Contact& c) override { note("contactPersist", c); }
    void onContactEnd(const eng::Contact& c) override { note("contactEnd", c); }
    void onTriggerBegin(eng::Collider& o) override { note("triggerBegin", o); }
    void onTriggerPersist(eng::Collider& o) override { note("triggerPersist", o); }
    void onTriggerEnd(eng::Collider& o) override { note("triggerEnd", o); }

private:
    void note(const char* what, const eng::Contact& c) {
        // The pointer is set only after the component has been added, so an event that came before
        // that is dropped.
        if (!log) return;
        std::vector<eng::Vec2> local;
        for (int i = 0; i < c.pointCount; ++i)
            local.push_back(transform().inverseTransformPoint(eng::Vec3(c.points[static_cast<size_t>(i)])).xy());
        const eng::Vec2 lp = transform().inverseTransformPoint(eng::Vec3(c.point())).xy();
        // A destroyed partner has no name left to read, so the tag carried by the contact stands
        // in: a lost object tagged "Player" is logged as "(gone:Player)".
        log->push_back({gameObject().name, what, c.other ? c.other->name : "(gone:" + c.otherTag() + ")", c, lp, local});
    }
    void note(const char* what, eng::Collider& o) {
        // Trigger events carry no contact, so the contact and point fields stay empty. The other
        // side is named after its body's object, which need not be the object holding the
        // collider.
        if (log) log->push_back({gameObject().name, what, o.bodyObject().name, {}, {}, {}});
    }
};

/// "fixed" is an object with a collider and no Body.
enum class Kind { Fixed, Static, Kinematic, Dynamic };

// Members are built in the order written: the world needs the clock, and physics is installed into
// the finished world.
struct PhysicsFixture {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::PhysicsWorld* physics = eng::PhysicsWorld::install(world);
    std::vector<Hit> log;

    eng::GameObject* box(const std::string& name, eng::Vec2 pos, eng::Vec2 size, Kind kind, bool trigger = false,
                         eng::Transform* parent = nullptr) {
        auto* o = world.createObject(name, parent);
        o->transform().setPosition({pos.x, pos.y, 0});
        auto* c = o->addComponent<eng::BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        // A Fixed box gets no Body at all, so asking for its body gives null.
        if (kind != Kind::Fixed) {
            auto* b = o->addComponent<eng::Body>();
            b->setBodyType(kind == Kind::Dynamic ? eng::BodyType::Dynamic
                           : kind == Kind::Kinematic ? eng::BodyType::Kinematic
                                                      : eng::BodyType::Static);
        }
        // The component keeps the address of this fixture's log, so a fixture must not be copied
        // or moved once it has boxes.
        o->addComponent<ContactLog>()->log = &log;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock and the frame get the same length. With steps of 0.02 s, 60 frames make 50
            // steps, which is where the event counts in the tests come from.
            clock.advance(1.0 / 60);
            world.runFrame(1.0 / 60);
        }
    }
    // Adding a half rounds to the nearest frame before the cast cuts off the fraction: 0.3 s gives
    // 18 even if the product comes out just under 18.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    std::vector<Hit> take() {
        auto out = std::move(log);
        // A moved-from vector has no promised content, so it is emptied explicitly before new
        // events arrive.
        log.clear();
        return out;
    }
    int count(const std::string& receiver, const std::string& what) const {
        int n = 0;
        // Each comparison result adds 0 or 1.
        for (auto& h : log) n += h.receiver == receiver && h.what == what;
        return n;
    }
};

inline eng::Body* body(eng::GameObject* o) { return o->getComponent<eng::Body>(); }
inline eng::Vec2 pos(eng::GameObject* o) { return o->transform().position().xy(); }

}  // namespace test
