// Contact points and approach velocities, read the way the game's block and
// enemy rules read them: the first point in the receiver's local frame.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Vec2;
using eng::Vec3;

namespace {

// The block rule: a bottom hit lies from just under the bottom face up to a
// third of the height below the centre.
bool bottomHit(float y, float h) { return -0.5f * h - 0.1f <= y && y < h / -3.0f; }

// Returns the earliest matching entry in log order, or null when there is none. The pointer refers
// into the log itself, so it must not be used after the log has grown or gone.
const Hit* first(const std::vector<Hit>& log, const std::string& receiver, const std::string& what,
                 const std::string& other) {
    for (auto& h : log)
        if (h.receiver == receiver && h.what == what && h.other == other) return &h;
    return nullptr;
}

// The player's shape: origin at the feet, 0.75 tall.
eng::GameObject* player(PhysicsFixture& f, Vec2 at) {
    auto* p = f.box("Player", at, {0.5f, 0.75f}, Kind::Dynamic);
    // Half the height of 0.75 lifts the box so that its bottom edge lies on the object's origin.
    p->getComponent<eng::BoxCollider>()->setOffset({0, 0.375f});
    // A tipped body would no longer have its origin at the feet, and the heights in these tests
    // rely on that.
    body(p)->setFreezeRotation(true);
    body(p)->setCanSleep(false);
    return p;
}

// Walks by shifting the transform every frame instead of setting a velocity, so contacts must also
// come out right for a body that is moved from outside the simulation.
class Walker : public eng::Component {
    TRAPLINE_COMPONENT(Walker)
public:
    float speed = 0;
    void update() override { transform().translate({speed * time().deltaTime(), 0, 0}); }
};

}  // namespace

TRAPLINE_REGISTER(Walker) {}

TEST(PhysicsContactPoints, FirstPointInTheReceiversFrameWhicheverFixtureIsA) {
    struct Case {
        bool blockFirst;  // creation order decides nothing about the result
        bool circle;
        bool fromBelow;
    };
    for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{true, true, false},
                         Case{false, true, false}, Case{true, false, true}, Case{false, false, true},
                         Case{false, true, true}}) {
        SCOPED_TRACE(std::string(c.blockFirst ? "block first" : "mover first") + (c.circle ? ", circle" : ", box") +
                     (c.fromBelow ? ", from below" : ", from above"));
        PhysicsFixture f;
        // Reversed gravity makes the mover fall upward, so the same drop tests the bottom face.
        f.physics->setGravity({0, c.fromBelow ? 9.81f : -9.81f});
        // A block drawn 2 units tall in its own frame, at half height in the world.
        auto makeBlock = [&] {
            auto* b = f.box("Block", {3, 2}, {1, 2}, Kind::Fixed);
            // The 1 by 2 box becomes 2 wide and 1 tall in the world, with faces at y = 1.5 and
            // 2.5. A top hit is 0.5 above the centre in world units but 1 in the block's frame, so
            // a missing scale conversion would show.
            b->transform().setLocalScale({2, 0.5f, 1});
        };
        auto makeMover = [&] {
            auto* m = f.world.createObject("Mover");
            // Either way the mover starts 0.7 from the face it will hit, and it sits 0.2 off
            // centre so that the contact is not symmetric.
            m->transform().setPosition({3.2f, c.fromBelow ? 0.5f : 3.5f, 0});
            if (c.circle) m->addComponent<eng::CircleCollider>()->setRadius(0.3f);
            else m->addComponent<eng::BoxCollider>()->setSize({0.6f, 0.6f});
            m->addComponent<eng::Body>();
            // Writes to the same log as the fixture's boxes, so both sides of one contact can be
            // looked up and compared.
            m->addComponent<ContactLog>()->log = &f.log;
        };
        if (c.blockFirst) makeBlock(), makeMover();
        else makeMover(), makeBlock();
        f.seconds(1.5);
        const Hit* atBlock = first(f.log, "Block", "contactBegin", "Mover");
        const Hit* atMover = first(f.log, "Mover", "contactBegin", "Block");
        // Stops here if either side is missing, since the checks below dereference both.
        ASSERT_TRUE(atBlock && atMover);
        const float h = 2;
        if (c.fromBelow) {
            // For a height of 2 the rule accepts local y from -1.1 up to about -0.667, and the
            // bottom face lies at -1.
            EXPECT_TRUE(bottomHit(atBlock->localPoint.y, h)) << atBlock->localPoint.y;
            EXPECT_GT(atBlock->contact.otherVelocity.y, 0) << "approach velocity: rising";
        } else {
            EXPECT_NEAR(atBlock->localPoint.y, 0.5f * h, 1e-4f) << "on the block's own top face";
            EXPECT_LT(atBlock->contact.otherVelocity.y, 0) << "approach velocity: falling";
        }
        // The mover's normal points away from the block: up when it lands on top, down when it
        // hits from below.
        const float up = c.fromBelow ? -1.0f : 1.0f;
        EXPECT_NEAR(atMover->contact.normal.y, up, 1e-3f) << "from the block toward the mover";
        EXPECT_EQ(atBlock->contact.normal.x, -atMover->contact.normal.x);
        EXPECT_EQ(atBlock->contact.normal.y, -atMover->contact.normal.y);
        EXPECT_EQ(atBlock->contact.point().x, atMover->contact.point().x) << "both sides read the same first point";
        EXPECT_EQ(atBlock->contact.otherVelocity.y, atMover->contact.ownVelocity.y);
        // A circle touches a flat face at one point, while a box lying flat on it touches at two.
        EXPECT_EQ(atBlock->contact.pointCount, c.circle ? 1 : 2);
    }
}

TEST(PhysicsContactPoints, JumpsIntoABlockBeginRisingAtABottomHitAndLandingsNever) {
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("jump " + std::to_string(i));
        PhysicsFixture f;
        f.box("Ground", {0, -0.5f}, {20, 1}, Kind::Fixed);
        f.box("Block", {0, 2.5f}, {1, 1}, Kind::Fixed);  // bottom face at 2
        // Start positions run from -0.6 to 0.588. Block and player reach 0.75 together, so every
        // jump meets the block, some only by a corner.
        auto* p = player(f, {-0.6f + 0.012f * i, 0});
        f.frames(10 + i % 7);  // settle, and start at a varied step phase
        // The head starts at 0.75 and must rise 1.25 to reach the block. Even the slowest jump, at
        // 5.6, could rise about 1.6 under a gravity of 9.81.
        body(p)->setVelocity({0, 5.6f + 0.04f * i});
        f.seconds(1.2);
        const Hit* h = first(f.log, "Block", "contactBegin", "Player");
        ASSERT_TRUE(h);
        EXPECT_GT(h->contact.otherVelocity.y, 0);
        EXPECT_TRUE(bottomHit(h->localPoint.y, 1)) << h->localPoint.y;
    }
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("landing " + std::to_string(i));
        PhysicsFixture f;
        f.box("Block", {0, 2.5f}, {1, 1}, Kind::Fixed);  // top face at 3
        // The feet start between 0.05 and 3.02 above the top face, which varies both the landing
        // speed and the step phase.
        auto* p = player(f, {-0.7f + 0.014f * i, 3.05f + 0.03f * i});
        // The sideways speed points toward the block's centre so the player does not drift off the
        // edge. For i = 5, x is -0.63 and the velocity becomes 0.378 sideways and -1.5 down.
        body(p)->setVelocity({-pos(p).x * 0.3f * (i % 3), -(i % 4) * 1.5f});
        f.seconds(1.5);
        const Hit* h = first(f.log, "Block", "contactBegin", "Player");
        ASSERT_TRUE(h);
        EXPECT_LT(h->contact.otherVelocity.y, 0);
        EXPECT_FALSE(bottomHit(h->localPoint.y, 1)) << h->localPoint.y;
    }
}

TEST(PhysicsContactPoints, SideTouchOfASmallWalkerStaysWithinItsHeight) {
    // A walking enemy 0.3 tall in its own units walks into a wall and into a
    // taller body; no contact it reports may lie above its top.
    for (float scale : {0.5f, 1.0f, 2.0f}) {
        for (float speed : {0.5f, 2.0f, 6.0f}) {
            for (bool intoBody : {false, true}) {
                SCOPED_TRACE("scale " + std::to_string(scale) + ", speed " + std::to_string(speed) +
                             (intoBody ? ", into a body" : ", into a wall"));
                PhysicsFixture f;
                // The ground is touched throughout, so its contacts are filtered out below.
                f.box("Ground", {0, -0.5f}, {30, 1}, Kind::Fixed);
                if (intoBody) player(f, {1.5f, 0});
                else f.box("Wall", {2, 1.5f}, {1, 3}, Kind::Fixed);
                auto* w = f.box("Walker", {0.5f, 0}, {0.5f, 0.3f}, Kind::Dynamic);
                // With the feet at the origin, scaling makes the walker grow upward from the
                // ground instead of sinking into it.
                w->getComponent<eng::BoxCollider>()->setOffset({0, 0.15f});
                w->transform().setLocalScale({scale, scale, 1});
                body(w)->setFreezeRotation(true);
                w->addComponent<Walker>()->speed = speed;
                // Even the smallest, slowest walker arrives in time: its front starts at 0.625 and
                // needs 1.75 s at speed 0.5 to reach the wall's face at 1.5.
                f.seconds(2);
                int touches = 0;
                for (const Hit& h : f.log) {
                    if (h.receiver != "Walker" || h.other == "Ground" || h.what == "contactEnd") continue;
                    ++touches;
                    // The points are in the walker's own frame, so the limit stays 0.3 at every
                    // scale, although at scale 2 its top is 0.6 above the ground in the world.
                    for (Vec2 lp : h.localPoints) EXPECT_LE(lp.y, 0.3f + 1e-4f) << h.what;
                }
                // Without a touch the loop would check nothing and the test would pass for no
                // reason.
                EXPECT_GT(touches, 0);
            }
        }
    }
}
