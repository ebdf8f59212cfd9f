// Bodies: continuous detection, adding and removing during play, riding a
// moving parent, constraints, kinematic moves and teleports.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Vec2;
using eng::Vec3;

namespace {

// Moves its object around a circle by the transform, as tweens move platforms.
class Orbit : public eng::Component {
    // The angle comes from the running clock and not from the moment the component is enabled, so
    // an Orbit switched on late starts partway round. With a period of 2.5, enabling it at 0.5 s
    // puts it at 72 degrees on its first update.
    TRAPLINE_COMPONENT(Orbit)
public:
    Vec2 center;
    float radius = 1.5f, period = 2.5f;
    void update() override {
        const float a = 6.2831853f * time().time() / period;
        transform().setPosition({center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0});
    }
};

// A conveyor: each step the belt jumps ahead and is ordered back over the
// step, so its surface carries what rests on it the other way.
class Belt : public eng::Component {
    // Needs a Body on the same object, since each step works entirely through it.
    TRAPLINE_COMPONENT(Belt)
public:
    float speed = 2;
    void fixedUpdate() override {
        auto* b = getComponent<eng::Body>();
        // The resting place is read before the jump. Read afterwards, it would already hold the
        // offset, and the belt would creep forward every step.
        const Vec2 p = b->position();
        // At speed 2 and a 0.02 s step the belt jumps 0.04 ahead. The move back over that step
        // then gives it a velocity of -2, which friction passes on to its load, while its net
        // movement is zero.
        b->setPosition(p + Vec2{time().fixedDeltaTime() * speed, 0});
        b->movePosition(p);
    }
};

}  // namespace

TRAPLINE_REGISTER(Orbit) {}
TRAPLINE_REGISTER(Belt) {}

TEST(PhysicsBodies, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
    struct Case {
        bool movingWall;  // a dynamic wall held in place by constraints
        bool continuous;
        bool passes;
    };
    // Box2D sweeps a dynamic body against static ones by default, so the fixed wall stops the shot
    // in both modes. Between two dynamic bodies only the continuous flag brings the sweep, so that
    // is the one pair where a discrete shot gets through.
    for (const Case c : {Case{false, true, false}, Case{false, false, false}, Case{true, true, false},
                         Case{true, false, true}}) {
        SCOPED_TRACE(std::string(c.movingWall ? "dynamic wall" : "fixed wall") +
                     (c.continuous ? ", continuous" : ", discrete"));
        PhysicsFixture f;
        // Without gravity the shot keeps to a straight line along x, and only the wall can change
        // its course.
        f.physics->setGravity({0, 0});
        auto* wall = f.box("Wall", {0, 0}, {0.02f, 2}, c.movingWall ? Kind::Dynamic : Kind::Fixed);
        if (c.movingWall) {
            body(wall)->setMass(1000);
            body(wall)->setConstraints(true, true, true);
        }
        auto* shot = f.world.createObject("Shot");
        shot->transform().setPosition({-3, 0, 0});
        shot->addComponent<eng::CircleCollider>()->setRadius(0.05f);
        auto* b = shot->addComponent<eng::Body>();
        b->setContinuous(c.continuous);
        b->setVelocity({150, 0});  // 3 m a step
        f.seconds(0.5);
        // The wall stands at x = 0, so the sign of the shot's x tells which side it ended on.
        EXPECT_EQ(pos(shot).x > 0, c.passes) << pos(shot).x;
        EXPECT_NEAR(pos(wall).x, 0, 1e-6f) << "the frozen wall stays";
    }
}

TEST(PhysicsBodies, BodyAddedDuringPlayFallsAndRemovedLeavesAFixedCollider) {
    PhysicsFixture f;
    auto* block = f.box("Block", {0, 3}, {1, 1}, Kind::Fixed);
    f.seconds(0.2);
    EXPECT_EQ(pos(block).y, 3.0f);
    auto* b = block->addComponent<eng::Body>();
    b->setMass(1000);
    // Ten times gravity makes the fall unmistakable in a short run. At 9.81, 0.3 s gives about 4.4
    // m, from 3 to below zero, where normal scale would give only about 0.44 m.
    b->setGravityScale(10);
    f.seconds(0.3);
    const float y = pos(block).y;
    EXPECT_LT(y, 0) << "falls fast";
    EXPECT_FLOAT_EQ(b->mass(), 1000);
    // Destroys the component alone. The block and its collider live on, and the height read a
    // frame later is the reference for the checks below.
    f.world.destroy(b);
    f.frames(1);
    const float stopped = pos(block).y;
    // Both boxes are 1 tall, so the crate starts with a gap of 1 and should come to rest with its
    // centre 1 above the block's.
    f.box("Crate", {0, stopped + 2}, {1, 1}, Kind::Dynamic);
    f.seconds(1.5);
    EXPECT_EQ(pos(block).y, stopped) << "the collider stays where its body left it";
    EXPECT_EQ(f.count("Block", "contactBegin"), 1) << "and is solid";
    EXPECT_NEAR(pos(f.world.findByPath("Crate")).y, stopped + 1, 0.02f);
}

TEST(PhysicsBodies, RiderOfAMovingParentDoesNotDrift) {
    for (bool platformHasBody : {false, true}) {
        SCOPED_TRACE(platformHasBody ? "kinematic platform" : "fixed platform");
        PhysicsFixture f;
        auto* platform = f.box("Platform", {1.5f, 0}, {3, 0.5f}, platformHasBody ? Kind::Kinematic : Kind::Fixed);
        auto* orbit = platform->addComponent<Orbit>();
        // The orbit is held back until the rider has settled. The rider starts with its bottom at
        // 0.26, just above the platform's top at 0.25.
        orbit->setEnabled(false);
        auto* rider = f.box("Rider", {1.5f, 0.76f}, {0.5f, 1}, Kind::Dynamic);
        // Kept awake so that the rider is simulated for the whole ride and any slow drift has the
        // chance to add up.
        body(rider)->setCanSleep(false);
        f.seconds(0.5);
        rider->transform().setParent(&platform->transform());
        orbit->setEnabled(true);
        f.frames(1);
        // Read after one orbiting frame, because the platform leaps to its place on the circle at
        // the first update. Local coordinates take the platform's motion out, leaving only the
        // slip between the two.
        const Vec3 start = rider->transform().localPosition();
        // Two full turns of the 2.5 s orbit, so the rider is carried in every direction.
        f.seconds(5);
        const Vec3 end = rider->transform().localPosition();
        EXPECT_NEAR(end.x, start.x, 1e-3f);
        EXPECT_NEAR(end.y, start.y, 1e-3f);
        EXPECT_EQ(f.count("Rider", "contactEnd"), 0) << "never lifted off";
    }
}

TEST(PhysicsBodies, ConstraintsMovesAndTeleports) {
    PhysicsFixture f;
    // The top face is at y = 0, so a box 1 tall rests with its centre at 0.5.
    f.box("Ground", {0, -0.5f}, {40, 1}, Kind::Fixed);
    auto* sliding = f.box("FrozenX", {-6, 3}, {1, 1}, Kind::Dynamic);
    body(sliding)->setFreezeX(true);
    body(sliding)->addImpulse({5, 0});
    auto* hanging = f.box("FrozenY", {-3, 3}, {1, 1}, Kind::Dynamic);
    body(hanging)->setFreezeY(true);
    body(hanging)->setVelocity({1, 0});
    // Long enough for the 2.5 m drop, which takes about 0.7 s, and for the other box to travel 1 m
    // at 1 m/s.
    f.seconds(1);
    EXPECT_EQ(pos(sliding).x, -6.0f) << "x kept through the impulse";
    EXPECT_NEAR(pos(sliding).y, 0.5f, 0.02f) << "y still falls";
    EXPECT_EQ(pos(hanging).y, 3.0f) << "y kept against gravity";
    EXPECT_NEAR(pos(hanging).x, -2.0f, 0.02f);

    // A kinematic move reaches its target over one step, then stops.
    auto* lift = f.box("Lift", {3, 2}, {1, 0.2f}, Kind::Kinematic);
    body(lift)->movePosition({4, 2.5f});
    // A frame is shorter than the 0.02 s step, so a single frame might run no step. Two frames
    // span 0.033 s and hold at least one.
    f.frames(2);  // one step at 1/60 s frames
    EXPECT_NEAR(pos(lift).x, 4, 1e-4f);
    EXPECT_NEAR(pos(lift).y, 2.5f, 1e-4f);
    EXPECT_EQ(body(lift)->velocity().x, 0.0f);

    // A teleport moves without a sweep and keeps the velocity.
    auto* flyer = f.box("Flyer", {8, 5}, {0.5f, 0.5f}, Kind::Dynamic);
    body(flyer)->setGravityScale(0);
    body(flyer)->setVelocity({2, 0});
    f.frames(3);
    flyer->transform().setPosition({10, 5, 0});
    // Frames and steps do not line up: three frames last 0.05 s and may run two steps or three.
    // Counting the steps gives the exact distance, such as 10.08 after two.
    const auto before = f.world.time().fixedStepCount();
    f.frames(3);
    const auto steps = static_cast<float>(f.world.time().fixedStepCount() - before);
    EXPECT_NEAR(pos(flyer).x, 10 + 2 * 0.02f * steps, 1e-4f);
    EXPECT_EQ(body(flyer)->velocity().x, 2.0f);
}

TEST(PhysicsBodies, ConveyorCarriesWhatRestsOnItAndStaysInPlace) {
    PhysicsFixture f;
    auto* belt = f.box("Belt", {0, 0}, {8, 0.5f}, Kind::Kinematic);
    belt->addComponent<Belt>()->speed = 2;
    auto* crate = f.box("Crate", {0, 0.75f}, {0.5f, 0.5f}, Kind::Dynamic);
    f.seconds(2);
    EXPECT_NEAR(pos(belt).x, 0, 1e-4f);
    // At a steady -2 the crate would cover about 4 m in 2 s. The bound of 2 leaves room for the
    // first drop onto the belt and for friction to bring it up to speed.
    EXPECT_LT(pos(crate).x, -2) << "carried against the belt's jump direction";
}

TEST(PhysicsBodies, ChildWithItsOwnBodySimulatesInWorldSpace) {
    for (bool canSleep : {true, false}) {
        SCOPED_TRACE(canSleep ? "child may sleep" : "child never sleeps");
        PhysicsFixture f;
        auto* carrier = f.box("Carrier", {0, 0}, {1, 1}, Kind::Kinematic);
        body(carrier)->setVelocity({2, 0});  // moved by the simulation, not by its transform
        auto* image = f.box("Image", {0, 3}, {0.5f, 0.5f}, Kind::Dynamic, false, &carrier->transform());
        // With no gravity and no velocity of its own, the child should stay where it was put, so
        // any change in x must come from the parent.
        body(image)->setGravityScale(0);
        body(image)->setCanSleep(canSleep);
        f.seconds(2);
        EXPECT_NEAR(pos(carrier).x, 4, 0.05f);
        EXPECT_NEAR(pos(image).x, 0, 1e-4f) << "not dragged by its parent's motion";
        // A motionless body falls asleep when it may. Both cases are run because the simulation
        // does not move a sleeping body, and its world position must hold even while the parent's
        // transform changes.
        EXPECT_EQ(body(image)->isAwake(), !canSleep);
    }
}

TEST(PhysicsBodies, DeactivatedBodyComesBackWithItsVelocity) {
    PhysicsFixture f;
    auto* crate = f.box("Crate", {0, 10}, {1, 1}, Kind::Dynamic);
    body(crate)->setGravityScale(0);
    body(crate)->setVelocity({1, 0});
    f.seconds(0.5);
    crate->setActive(false);
    const Vec2 at = pos(crate);
    f.seconds(0.5);
    EXPECT_EQ(pos(crate).x, at.x) << "out of the simulation while inactive";
    // The query shows that the shape has left the simulation too, and not merely that the body has
    // stopped.
    EXPECT_EQ(f.physics->overlapCircle(at, 0.1f), nullptr);
    crate->setActive(true);
    f.seconds(0.5);
    // Half a second at 1 m/s adds 0.5. The tolerance allows for one step of 0.02 more or less,
    // depending on where the frames fall.
    EXPECT_NEAR(pos(crate).x, at.x + 0.5f, 0.03f) << "simulated again, velocity kept";
    EXPECT_NE(f.physics->overlapCircle(pos(crate), 0.1f), nullptr);
}

// A restart (a level put in place) builds Box2D's world afresh: a stack played
// after other bodies came and went lands exactly as in a world that never held
// them (Box2D's broad phase otherwise hands out its proxies, and with them the
// order contacts are found and solved in, by what it held before).
TEST(PhysicsRestart, AStackPlaysTheSameWhateverTheWorldHeldBefore) {
    // Builds the same stack in a new fixture each time and returns the final positions. With
    // history set, a floor and 20 boxes are simulated and destroyed first.
    auto play = [](bool history) {
        PhysicsFixture f;
        if (history) {
            std::vector<eng::GameObject*> old;
            old.push_back(f.box("OldFloor", {0, -1}, {30, 1}, Kind::Fixed));
            for (int i = 0; i < 20; ++i)
                old.push_back(f.box("Old" + std::to_string(i), {-6.0f + 0.6f * i, 2.0f + 0.3f * (i % 5)}, {0.5f, 0.5f},
                                    Kind::Dynamic));
            f.frames(40);
            for (auto* o : old) f.world.destroy(o);
            f.frames(1);
        }
        std::vector<eng::GameObject*> stack;
        f.box("Floor", {0, -1}, {30, 1}, Kind::Fixed);
        // Boxes 0.5 tall are spaced 0.55 apart, leaving gaps of 0.05, and shifted sideways by 0,
        // 0.07 or 0.14. The uneven stack makes the outcome sensitive to the order in which
        // contacts are solved.
        for (int i = 0; i < 12; ++i)
            stack.push_back(f.box("Box" + std::to_string(i), {0.07f * (i % 3), -0.2f + 0.55f * i}, {0.5f, 0.5f},
                                  Kind::Dynamic));
        // Called once the whole stack exists and before its first frame, so both runs begin
        // stepping from a freshly built world.
        f.world.restartSimulation();
        f.frames(150);
        std::vector<eng::Vec3> at;
        for (auto* o : stack) at.push_back(o->transform().position());
        return at;
    };
    const auto fresh = play(false), after = play(true);
    ASSERT_EQ(fresh.size(), after.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        // Compared exactly on purpose: a tolerance could hide the small differences that another
        // solving order brings.
        EXPECT_EQ(fresh[i].x, after[i].x) << "box " << i;
        EXPECT_EQ(fresh[i].y, after[i].y) << "box " << i;
    }
}
