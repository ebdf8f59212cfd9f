// Which pairs of bodies report what, and when events arrive.
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Vec2;

namespace {

// Gives readable labels for the trace, so a failing row of the pair table can be told from the
// others.
const char* name(Kind k) {
    switch (k) {
        case Kind::Fixed: return "fixed";
        case Kind::Static: return "static";
        case Kind::Kinematic: return "kinematic";
        case Kind::Dynamic: return "dynamic";
    }
    return "?";
}

// One row of the table: two boxes and the event family both must report. The expected word is also
// the prefix of the logged names, so "contact" leads to "contactBegin" and "contactPersist".
struct PairCase {
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    const char* expect;  // "contact", "trigger" or "none"
};

}  // namespace

// The rows follow two rules. A solid pair reports contacts only if one side is Dynamic; a pair
// with a trigger reports only if one side is Dynamic or Kinematic. Pairs made of Fixed and Static
// report nothing.
TEST(PhysicsPairs, EachPairKindReportsItsEvents) {
    const PairCase cases[] = {
        {Kind::Dynamic, false, Kind::Fixed, false, "contact"},
        {Kind::Dynamic, false, Kind::Static, false, "contact"},
        {Kind::Dynamic, false, Kind::Kinematic, false, "contact"},
        {Kind::Dynamic, false, Kind::Dynamic, false, "contact"},
        {Kind::Kinematic, false, Kind::Fixed, false, "none"},
        {Kind::Kinematic, false, Kind::Kinematic, false, "none"},
        {Kind::Static, false, Kind::Fixed, false, "none"},
        {Kind::Dynamic, true, Kind::Fixed, false, "trigger"},
        {Kind::Dynamic, false, Kind::Fixed, true, "trigger"},
        {Kind::Dynamic, true, Kind::Dynamic, true, "trigger"},
        {Kind::Dynamic, false, Kind::Kinematic, true, "trigger"},
        {Kind::Kinematic, false, Kind::Fixed, true, "trigger"},
        {Kind::Kinematic, true, Kind::Fixed, false, "trigger"},
        {Kind::Kinematic, true, Kind::Kinematic, false, "trigger"},
        {Kind::Kinematic, true, Kind::Static, true, "trigger"},
        {Kind::Static, true, Kind::Fixed, false, "none"},
        {Kind::Fixed, true, Kind::Fixed, true, "none"},
    };
    for (const PairCase& pc : cases) {
        SCOPED_TRACE(std::string(name(pc.a)) + (pc.aTrigger ? " trigger" : " solid") + " vs " + name(pc.b) +
                     (pc.bTrigger ? " trigger" : " solid"));
        PhysicsFixture f;
        // Without gravity a dynamic trigger stays where it is placed; otherwise it would fall
        // through its partner and add an end event.
        f.physics->setGravity({0, 0});
        // Overlapping by a little, as a body resting on another does.
        f.box("A", {0, 0.49f}, {1, 1}, pc.a, pc.aTrigger);
        // A reaches down to -0.01 and B up to 0, so they overlap by 0.01 from the first step.
        f.box("B", {0, -0.5f}, {1, 1}, pc.b, pc.bTrigger);
        f.seconds(0.5);  // 25 steps
        for (const char* side : {"A", "B"}) {
            std::set<std::string> seen;
            for (const Hit& h : f.log)
                if (h.receiver == side) seen.insert(h.what);
            const std::string expect = pc.expect;
            if (expect == "none") {
                // The inner test is needed because the message would otherwise read the first
                // element of an empty set.
                EXPECT_TRUE(seen.empty()) << side << " got " << (seen.empty() ? "" : *seen.begin());
            } else {
                // Comparing whole sets also rejects any end event and any event of the other
                // family.
                EXPECT_EQ(seen, (std::set<std::string>{expect + "Begin", expect + "Persist"})) << side;
                EXPECT_EQ(f.count(side, expect + "Begin"), 1) << side;
                // Of the 25 steps, the first gives the begin and the other 24 give one persist
                // each.
                EXPECT_EQ(f.count(side, expect + "Persist"), 24) << side << ": one persist per later step";
            }
        }
    }
}

TEST(PhysicsPairs, PersistContinuesWhileAsleepAndDeactivationEndsContacts) {
    PhysicsFixture f;
    auto* ground = f.box("Ground", {0, -0.5f}, {10, 1}, Kind::Fixed);
    auto* crate = f.box("Crate", {0, 0.5f}, {1, 1}, Kind::Dynamic);
    // The crate starts exactly on the ground's top at y 0, so the three seconds are for it to
    // settle and fall asleep.
    f.seconds(3);
    ASSERT_FALSE(body(crate)->isAwake()) << "a resting body falls asleep";
    f.take();
    f.seconds(1);
    EXPECT_EQ(f.count("Crate", "contactPersist"), 50) << "a sleeping pair still persists every step";
    EXPECT_EQ(f.count("Ground", "contactPersist"), 50);

    f.take();
    ground->setActive(false);
    // A frame is 1/60 s and a step 0.02 s, so a single frame may hold no step; two frames hold at
    // least one.
    f.frames(2);
    EXPECT_EQ(f.count("Crate", "contactEnd"), 1);
    EXPECT_EQ(f.count("Ground", "contactEnd"), 0) << "an inactive object hears nothing";
    EXPECT_EQ(f.count("Crate", "contactPersist"), 0);
    f.seconds(0.5);
    // From rest at 0.5, half a second of falling covers about 1.2, enough to pass zero.
    EXPECT_LT(pos(crate).y, 0.0f) << "the woken crate falls";

    f.take();
    ground->setActive(true);
    crate->transform().setPosition({0, 0.5f, 0});
    // The fall has built up a speed of about 5, which moving the crate does not take away by
    // itself; left alone, it would drive the crate into the ground.
    body(crate)->setVelocity({0, 0});
    f.frames(3);
    EXPECT_EQ(f.count("Crate", "contactBegin"), 1) << "reactivated ground is met again";
}

// Builds and runs the same crowded scene twice and compares the order of events as well as the
// final positions.
TEST(PhysicsPairs, SameInputsGiveTheSameRun) {
    auto run = [] {
        PhysicsFixture f;
        f.box("Ground", {0, -0.5f}, {20, 1}, Kind::Fixed);
        for (int i = 0; i < 12; ++i) {
            // Neighbours are 0.45 apart across but 0.5 wide, and 0.7 apart upward, so no two
            // overlap at the start yet they fall onto one another. The alternating speeds add
            // sideways collisions.
            auto* o = f.box("Box" + std::to_string(i), {-3.0f + 0.45f * i, 1.0f + 0.7f * i}, {0.5f, 0.5f},
                            Kind::Dynamic);
            body(o)->setVelocity({i % 2 ? 1.5f : -1.0f, 0});
        }
        f.box("Zone", {0, 0.5f}, {2, 1}, Kind::Fixed, true);
        f.seconds(4);
        std::vector<std::string> out;
        for (auto& h : f.log) out.push_back(h.receiver + h.what + h.other);
        for (auto* o : f.world.findAll<eng::Body>()) {
            const auto p = pos(&o->gameObject());
            // Text keeps six decimals, so a smaller difference in position would go unnoticed
            // here.
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}
