// Ray casts and circle overlaps, the way the player's probes use them.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Collider;
using eng::LayerMask;
using eng::Vec2;

namespace {

// The foot rule: no collider, or a lone trigger, is no ground; one solid
// collider or any two colliders are ground.
bool footGround(const std::vector<Collider*>& hits) {
    if (hits.empty()) return false;
    if (hits.size() == 1) return !hits[0]->isTrigger();
    return true;
}
// The wall rule reads the last result.
bool wall(const std::vector<Collider*>& hits) { return !hits.empty() && !hits.back()->isTrigger(); }

}  // namespace

// Runs both probe rules over the same query result. The last two rows hold the same two kinds in
// opposite order, and only the wall answer changes, so the order of results matters to callers.
TEST(PhysicsQueries, FootProbeMeetsTriggerSolidAndBoth) {
    struct Case {
        const char* name;
        std::vector<bool> pieces;  // in creation order: trigger?
        bool ground, wall;
    };
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"one trigger", {true}, false, false},
        {"one solid", {false}, true, true},
        {"solid then trigger", {false, true}, true, false},
        {"trigger then solid", {true, false}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        std::vector<eng::GameObject*> made;
        // The tops lie at y 0. The first piece spans x -0.3 to 0.7 and the second -0.6 to 0.4, so
        // a small circle at the origin touches both.
        for (size_t i = 0; i < c.pieces.size(); ++i)  // later pieces further left: order is not by place
            made.push_back(f.box("Piece" + std::to_string(i), {0.2f - 0.3f * i, -0.5f}, {1, 1}, Kind::Fixed, c.pieces[i]));
        // No step has run: colliders made this frame are already found.
        const auto hits = f.physics->overlapCircleAll({0, 0}, 0.05f);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(hits.size(), c.pieces.size());
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(&hits[i]->gameObject(), made[i]) << "creation order";
        EXPECT_EQ(footGround(hits), c.ground);
        EXPECT_EQ(wall(hits), c.wall);
        // The single query must agree with the full one: its first result, or null when there is
        // none.
        EXPECT_EQ(f.physics->overlapCircle({0, 0}, 0.05f), hits.empty() ? nullptr : hits.front());
    }
}

TEST(PhysicsQueries, CircleTouchesShapesAsAuthored) {
    PhysicsFixture f;
    f.box("Block", {0, 0}, {1, 1}, Kind::Fixed);
    auto* ball = f.world.createObject("Ball");
    ball->transform().setPosition({3, 0, 0});
    ball->addComponent<eng::CircleCollider>()->setRadius(0.5f);
    struct Probe {
        Vec2 at;
        float r;
        const char* expect;  // "" for nothing
    };
    // The block ends at 0.5: from 0.54 a radius of 0.05 reaches 0.49 and hits, from 0.56 it
    // reaches 0.51 and misses. At the corner, 0.04 on both axes is 0.057 away and misses, while
    // 0.03 is 0.042 away and hits. The ball's left edge is at 2.5, so 2.46 reaches it and 2.44
    // does not. A padded shape or a square probe would fail some of these.
    for (const Probe p : {Probe{{0, 0}, 0.01f, "Block"}, Probe{{0.54f, 0}, 0.05f, "Block"},
                          Probe{{0.56f, 0}, 0.05f, ""}, Probe{{0.54f, 0.54f}, 0.05f, "" /* past the corner */},
                          Probe{{0.53f, 0.53f}, 0.05f, "Block"},
                          Probe{{2.46f, 0}, 0.05f, "Ball"}, Probe{{2.44f, 0}, 0.05f, ""}}) {
        Collider* c = f.physics->overlapCircle(p.at, p.r);
        // No collider turns into an empty name, which matches the empty expectation.
        EXPECT_EQ(c ? c->gameObject().name : "", p.expect) << p.at.x << "," << p.at.y;
    }
}

TEST(PhysicsQueries, RayCastsHitTheNearestIncludingTriggersAndFromInside) {
    PhysicsFixture f;
    f.box("Block", {0, 1}, {1, 1}, Kind::Fixed);        // bottom face at 0.5
    f.box("Zone", {0, 0.2f}, {1, 0.2f}, Kind::Fixed, true);  // a trigger from 0.1 to 0.3
    // Like the head ray: 0.2 long, straight up.
    auto hit = f.physics->rayCast({0, 0}, {0, 1}, 0.2f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Zone") << "triggers are hit";
    EXPECT_NEAR(hit->distance, 0.1f, 1e-5f);
    // The normal points back against the upward ray, out of the face that was hit.
    EXPECT_NEAR(hit->normal.y, -1, 1e-5f);

    auto all = f.physics->rayCastAll({0, 0}, {0, 1}, 2);
    ASSERT_EQ(all.size(), 2u);
    // The block was created first but comes second, so the results are ordered by distance and not
    // by creation.
    EXPECT_EQ(all[1].collider->gameObject().name, "Block");
    EXPECT_NEAR(all[1].distance, 0.5f, 1e-5f);
    EXPECT_NEAR(all[1].point.y, 0.5f, 1e-5f);

    // The start lies inside the block, which spans y 0.5 to 1.5; the distance is then exactly zero
    // rather than that of the far face.
    hit = f.physics->rayCast({0.2f, 0.9f}, {0, 1}, 0.2f);
    ASSERT_TRUE(hit) << "a ray that starts inside a collider reports it";
    EXPECT_EQ(hit->distance, 0.0f);
    EXPECT_EQ(hit->collider->gameObject().name, "Block");

    // Starts just above the zone's top at 0.3 and ends at 0.49, under the block's face at 0.5.
    EXPECT_FALSE(f.physics->rayCast({0, 0.31f}, {0, 1}, 0.18f)) << "stops short of the block";
    // Downward the ray would enter the zone after 0.01, so only the mask can keep it from hitting.
    EXPECT_FALSE(f.physics->rayCast({0, 0.31f}, {0, -1}, 0.2f, LayerMask(1u << 5))) << "mask without the zone's layer";
}

TEST(PhysicsQueries, MaskAndSimulationDecideWhatIsFound) {
    PhysicsFixture f;
    auto* onGround = f.box("Ground", {0, 0}, {1, 1}, Kind::Fixed);
    // Layer 1 is selected by mask bit 1; the other box stays on layer 0 and bit 0.
    onGround->layer = 1;
    auto* other = f.box("Other", {0, 0}, {1, 1}, Kind::Dynamic);
    // Queries anew at each call and joins the names in result order, each followed by a space, so
    // one comparison covers both membership and order.
    auto names = [&](LayerMask m) {
        std::string s;
        for (Collider* c : f.physics->overlapCircleAll({0, 0}, 0.1f, m)) s += c->gameObject().name + " ";
        return s;
    };
    EXPECT_EQ(names(LayerMask::all()), "Ground Other ");
    EXPECT_EQ(names(LayerMask(1u << 1)), "Ground ");
    EXPECT_EQ(names(LayerMask(1u << 0)), "Other ");
    // No frame runs between this change and the next query, so the queries must follow such
    // switches immediately.
    body(other)->setSimulated(false);
    EXPECT_EQ(names(LayerMask::all()), "Ground ") << "an unsimulated body leaves the queries";
    body(other)->setSimulated(true);
    onGround->getComponent<eng::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(names(LayerMask::all()), "Other ");
    other->transform().setLocalScale({0, 0, 1});
    // The ground is still disabled, so only the dynamic box could be found. It falls about 0.01 in
    // these frames and would still be in reach, so an empty result comes from its scale.
    f.frames(3);
    EXPECT_EQ(names(LayerMask::all()), "") << "scaled to nothing";
}
