// Grounds that give way under the player, falling bricks, and the grounds
// that split or fade as the player passes, in real physics.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "tests/game/elements/elements_fixture.h"

using test::ElementsWorld;

// Drives the player and the blocks through real frames to check how ground breaks, falls, splits
// or fades. The standing tests wait for a contact to use up timeBreak, the falling ones let
// gravity bring bricks down on a surface, and the passing ones walk the player through a trigger.
// Blocks may be destroyed on the way, so tests that expect this hold an eng::Ref, which turns
// false once its object is gone, where a raw pointer would dangle.
TEST(SpecialGroundStand, BreakGroundBreaksAfterUnbrokenStandingAndSteppingOffRestartsTheCount) {
    ElementsWorld w({-2, 0.05f});
    w.ground(-5, -0.5f);
    w.ground(0.5f, 5);
    // A one-tile bridge between two grounds.
    SpecialGround* g = w.block(GroundType::BreakGround, {0, -0.5f});
    g->timeBreak = 0.6f;
    eng::Ref<eng::GameObject> bridge(&g->gameObject());
    w.seconds(0.5);
    // Holds the key towards x until the player is within 0.08 units, then lets go. Without the
    // release the player would walk on during the waits that follow.
    auto walkTo = [&](float x) {
        const eng::Key k = x > w.pos().x ? eng::Key::Right : eng::Key::Left;
        w.press(k);
        while (std::fabs(w.pos().x - x) > 0.08f) w.frames(1);
        w.release(k);
    };
    // About 0.45 s on the bridge each time, counting the walk on and off.
    walkTo(0);
    w.seconds(0.2);
    EXPECT_TRUE(g->Stay);
    walkTo(-2);
    EXPECT_FALSE(g->Stay);
    // Stepping off must clear the count itself, not just the Stay flag, or the next stand would
    // start part-way.
    EXPECT_EQ(g->timeCount, 0);
    walkTo(0);
    w.seconds(0.2);
    // The first stand's 0.45 s and at least 0.2 s here come to 0.65 s, past the 0.6 s limit, so a
    // count carried over would already have broken the bridge.
    EXPECT_TRUE(bridge) << "two short stands are not one long one";
    // Now this stand alone has 0.2 s and 0.4 s plus the walk on, which is enough to break it.
    w.seconds(0.4);
    EXPECT_FALSE(bridge);
}

TEST(SpecialGroundStand, ABreakGroundWithNoTimeBreaksOnTheFirstStandingFrame) {
    ElementsWorld w({0, 0.5f});
    w.ground(-5, 5, -2);
    SpecialGround* g = w.block(GroundType::BreakGround, {0, -0.5f});
    eng::Ref<eng::GameObject> block(&g->gameObject());
    eng::Ref<SpecialGround> ground(g);
    int standingFrames = 0;
    for (int i = 0; i < 120 && block; ++i) {
        // Read before the frame runs, so a block that survived a frame with Stay set would be
        // counted once. Zero means contact and break share a frame.
        standingFrames += ground->Stay ? 1 : 0;
        w.frames(1);
    }
    EXPECT_FALSE(block);
    EXPECT_EQ(standingFrames, 0) << "it breaks in the frame its standing contact is first reported";
}

// Two runs that differ only in whether the block already has a body. The plain block is given one
// when it falls; the authored kinematic one keeps it in place.
TEST(SpecialGroundStand, FallingGroundDropsThroughEverythingUnlessItHasABody) {
    for (bool authoredBody : {false, true}) {
        SCOPED_TRACE(authoredBody ? "with a body of its own" : "plain");
        ElementsWorld w({0, 0.5f});
        w.ground(-5, 5, -3);
        SpecialGround* g = w.block(GroundType::FallingGround, {0, -0.5f}, {2, 1});
        g->timeBreak = 0.3f;
        if (authoredBody) {
            auto* body = g->gameObject().addComponent<eng::Body>();
            body->setBodyType(eng::BodyType::Kinematic);
        }
        w.seconds(1.5);
        if (authoredBody) {
            EXPECT_NEAR(g->transform().position().y, -0.5f, 1e-3) << "the timer runs out and nothing happens";
            EXPECT_GT(w.pos().y, -0.1f);
        } else {
            // The lower ground is at -3, so -10 can be reached only with the block's collider off.
            // The player keeps colliding and is only required to drop below -2.
            EXPECT_LT(g->transform().position().y, -10) << "through the ground below";
            EXPECT_FALSE(g->getComponent<eng::Collider>()->enabled());
            EXPECT_FLOAT_EQ(g->getComponent<eng::Body>()->gravityScale(), 10);
            EXPECT_LT(w.pos().y, -2) << "the player falls with it";
        }
    }
}

TEST(SpecialGroundStand, ShakeGroundFallsAsAFallingBrickAndBreaksWhereItLands) {
    ElementsWorld w({0, 3.5f});
    w.ground(-5, 5, -2);
    SpecialGround* g = w.block(GroundType::ShakeGround, {0, 2.5f}, {1, 1});
    g->timeBreak = 0.2f;
    // This value comes back below as the gravity scale of the falling body.
    g->speedEnemy = 2;
    eng::Ref<eng::GameObject> block(&g->gameObject());
    // Stops as soon as the type changes, so the gravity scale is read while the block is still in
    // the air and its pointer valid.
    for (int i = 0; i < 120 && g->Types == GroundType::ShakeGround; ++i) w.frames(1);
    ASSERT_EQ(g->Types, GroundType::FallingBrick);
    EXPECT_FLOAT_EQ(g->getComponent<eng::Body>()->gravityScale(), 2);
    w.seconds(2);
    EXPECT_FALSE(block) << "broken on the ground";
}

TEST(SpecialGroundFall, FallingBrickBreaksOnGroundAndOnTrapsUnlessOnlyOnGround) {
    struct Case {
        const char* below;
        bool onlyGround, breaks;
    };
    // The two Trap rows differ only in the flag: the same landing breaks the brick without it and
    // leaves it whole with it. The Untagged row shows that touching a solid box is not enough.
    for (const Case c : {Case{"Ground", false, true}, Case{"Ground", true, true}, Case{"Trap", false, true},
                         Case{"Trap", true, false}, Case{"Untagged", false, false}}) {
        SCOPED_TRACE(std::string(c.below) + (c.onlyGround ? ", only on ground" : ""));
        // The player waits on a ground of its own at -4, clear of the brick falling at 0, so only
        // the box below can break it.
        ElementsWorld w({-4, 0.05f});
        w.ground(-5, -3);
        w.box("Below", {-1, -1}, {1, 0}, c.below);
        SpecialGround* g = w.block(GroundType::FallingBrick, {0, 3});
        g->OnlyBreakByGround = c.onlyGround;
        g->gameObject().addComponent<eng::Body>();
        eng::Ref<eng::GameObject> brick(&g->gameObject());
        // The brick's underside starts at 2.5 and the box's top is at 0, so it has 2.5 units to
        // fall in this time.
        w.seconds(1.5);
        EXPECT_EQ(!brick, c.breaks);
    }
}

TEST(SpecialGroundFall, GroupFallingBrickDropsItsBricksAsTrapsOnce) {
    ElementsWorld w({-4, 0.05f});
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::GroupFallingBrick, {0, 3});
    std::vector<SpecialGround*> bricks;
    for (float x : {2.0f, 3.0f}) {
        SpecialGround* b = w.block(GroundType::FallingBrick, {x, 4}, {1, 1}, "Brick");
        b->OnlyBreakByGround = true;  // neighbours tagged "Trap" do not break each other
        bricks.push_back(b);
        g->GroupfallingBrick.emplace_back(&b->gameObject());
    }
    // One brick already has a body: it is left as it is.
    SpecialGround* held = w.block(GroundType::FallingBrick, {-2, 4}, {1, 1}, "Held");
    // Kinematic, so gravity does not pull it down. It is in the group as well, and its unchanged
    // tag shows that the drop skipped it.
    held->gameObject().addComponent<eng::Body>()->setBodyType(eng::BodyType::Kinematic);
    g->GroupfallingBrick.emplace_back(&held->gameObject());
    eng::Ref<eng::GameObject> block(&g->gameObject());
    w.frames(2);
    // Calls the contact handler directly, so the checks below see the bricks as the handler left
    // them, before another frame moves them.
    w.hit(*g);
    for (SpecialGround* b : bricks) {
        eng::Body* body = b->getComponent<eng::Body>();
        ASSERT_TRUE(body);
        EXPECT_EQ(b->gameObject().tag, "Trap");
        EXPECT_FLOAT_EQ(body->mass(), 2000);
        // With x and rotation frozen and y free, a brick falls straight down without tipping.
        EXPECT_TRUE(body->freezeX() && body->freezeRotation() && !body->freezeY());
        EXPECT_TRUE(body->continuous());
    }
    EXPECT_EQ(held->gameObject().tag, "Ground");
    w.frames(1);
    EXPECT_FALSE(block) << "the hit block breaks";
    // Taken while the bricks still exist; the raw pointers in `bricks` must not be used after the
    // fall destroys them.
    std::vector<eng::Ref<eng::GameObject>> refs;
    for (SpecialGround* b : bricks) refs.emplace_back(&b->gameObject());
    w.seconds(1.5);
    for (auto& r : refs) EXPECT_FALSE(r) << "each brick breaks on the ground";
}

TEST(SpecialGroundPass, SplitGroundFallsApartWhenThePlayerEntersAndReactsToNothingMore) {
    ElementsWorld w({-3, 0.05f});
    w.ground(-5, -0.5f);
    w.ground(0.5f, 5, -3);
    // The floor tile: solid, with a trigger strip over its top that finds the player.
    SpecialGround* g = w.block(GroundType::SplitGround, {0, -0.5f});
    auto* sensor = g->gameObject().addComponent<eng::BoxCollider>();
    // The block is centred at -0.5 and the strip at 0.6 above that, so the strip covers world
    // heights 0 to 0.2, right where the player's feet pass.
    sensor->setSize({1, 0.2f});
    sensor->setOffset({0, 0.6f});
    sensor->setTrigger(true);
    eng::GameObject* piece = w.world.createObject("Piece", &g->transform());
    // The piece starts inactive and its tween disabled, so finding both on later shows that the
    // split started them.
    piece->setActive(false);
    auto* fly = piece->addComponent<eng::TweenPosition>();
    fly->from = {0, 0, 0};
    fly->to = {-1, -3, 0};
    fly->duration = 0.5f;
    fly->setEnabled(false);
    w.seconds(0.5);
    w.press(eng::Key::Right);
    // The ground disabling its own component marks the split, and is also what keeps it from
    // reacting again.
    for (int i = 0; i < 120 && g->enabled(); ++i) w.frames(1);
    EXPECT_FALSE(g->enabled());
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_TRUE(fly->enabled()) << "the pieces fly apart";
    EXPECT_FALSE(g->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(g->getComponent<eng::BoxCollider>()->enabled()) << "the floor is gone";
    w.seconds(1);
    EXPECT_LT(w.pos().y, -1) << "the player falls";
}

TEST(SpecialGroundPass, BlurGroundFadesWithItsGroupWhileThePlayerIsInside) {
    ElementsWorld w({-3, 0.05f});
    w.ground(-5, 5);
    SpecialGround* g = w.block(GroundType::BlurGround, {0, 0.5f});
    g->getComponent<eng::BoxCollider>()->setTrigger(true);
    SpecialGround* partner = w.block(GroundType{0}, {0, 1.5f}, {1, 1}, "Partner");
    partner->getComponent<eng::BoxCollider>()->setTrigger(true);
    // The partner is linked only through this list, so its fade tests the group and not a reaction
    // of its own type.
    g->GroupfallingBrick = {eng::Ref<eng::GameObject>(&partner->gameObject())};
    w.seconds(0.5);
    w.press(eng::Key::Right);
    // Stops at the block's centre, x = 0, with the player well inside. The later loop runs on to x
    // = 2, past the right edge at 0.5, where full alpha must be back.
    for (int i = 0; i < 120 && w.pos().x < 0; ++i) w.frames(1);
    // About 0.118, so the blocks stay faintly visible.
    const float inside = 30.0f / 255.0f;
    EXPECT_NEAR(g->getComponent<eng::SpriteRenderer>()->color.a, inside, 1e-4);
    EXPECT_NEAR(partner->getComponent<eng::SpriteRenderer>()->color.a, inside, 1e-4);
    for (int i = 0; i < 120 && w.pos().x < 2; ++i) w.frames(1);
    EXPECT_FLOAT_EQ(g->getComponent<eng::SpriteRenderer>()->color.a, 1);
    EXPECT_FLOAT_EQ(partner->getComponent<eng::SpriteRenderer>()->color.a, 1);
}
