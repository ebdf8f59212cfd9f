// The player's movement half: ground sensing with triggers, walls, reversed
// gravity, the control swap and the do-not-jump flag, on the shipped template.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/prefab.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/special_ground.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"
#include "tests/game/core/player_fixture.h"

using test::PlayerWorld;
using eng::Key;
using eng::Vec2;

namespace {
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

// Runs the foot check directly on a chosen set of colliders, upward speed and earlier flag. No
// frame passes between setting those inputs and the call, so physics can't change them first.
TEST(PlayerFeet, FootRuleCountsTriggersAndKeepsFlagsOnTheWayUp) {
    // The player hangs still at y = 2 (no gravity); what lies at its centre
    // foot decides `grounded`.
    struct Case {
        const char* name;
        int solids, triggers;
        float vy;
        bool before, expected;
    };
    // In the rows with vy at 0, `before` is the opposite of `expected`, so a check that left the
    // flag alone would not pass. With vy at 3 the check can clear the flag but not set it: over
    // one solid, false stays false and true stays true, while a lone trigger or empty space turns
    // true into false.
    const Case cases[] = {
        {"nothing", 0, 0, 0, true, false},
        {"one trigger", 0, 1, 0, true, false},
        {"one solid", 1, 0, 0, false, true},
        {"trigger and solid", 1, 1, 0, false, true},
        {"two triggers count as ground", 0, 2, 0, false, true},
        {"rising keeps false", 1, 0, 3, false, false},
        {"rising keeps true", 1, 0, 3, true, true},
        {"rising over nothing clears", 0, 0, 3, true, false},
        {"rising in one trigger clears", 0, 1, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w({0, 2});
        w.frames(1);
        ASSERT_TRUE(w.player());
        w.body()->setGravityScale(0);
        w.body()->setVelocity({0, 0});
        w.body()->setPosition({0, 2});
        // Thin pieces around the centre foot only, clear of the side feet at +-0.15.
        for (int i = 0; i < c.solids; ++i) w.box("Solid", {-0.05f, 1.9f - 0.01f * i}, {0.05f, 2.0f});
        // A trigger reaches from 1.95 to 2.05, so the foot point at y = 2 lies inside it, and a
        // second one is 0.01 taller. A solid instead has its top face exactly at the foot.
        for (int i = 0; i < c.triggers; ++i) w.box("Trigger", {-0.05f, 1.95f}, {0.05f, 2.05f + 0.01f * i}, "Untagged", true);
        w.frames(2);
        PlayerControl& p = *w.player();
        // Set after the frames, because the player's own updates write this flag too.
        p.grounded = c.before;
        w.body()->setVelocity({0, c.vy});
        p.CheckColliderLeftright();
        EXPECT_EQ(p.grounded, c.expected);
        EXPECT_FALSE(p.groundleft);
        EXPECT_FALSE(p.groundright);
    }
}

TEST(PlayerFeet, EitherSideFootOnTheEdgeStillJumps) {
    // groundleft is the probe on the right-hand side, groundright the left-hand one.
    for (bool ledgeOnRight : {true, false}) {
        SCOPED_TRACE(ledgeOnRight ? "ledge under the right-hand foot" : "ledge under the left-hand foot");
        // The side feet sit at +-0.15, so a ledge edge at 0.12 is 0.03 inside one of them, while
        // the centre foot at 0 and the other side foot hang over nothing.
        PlayerWorld w;
        // The ledge ends (or starts) 0.12 from the centre: only one side foot is over it.
        if (ledgeOnRight) w.ground(0.12f, 5);
        else w.ground(-5, -0.12f);
        w.seconds(0.5);  // the body still rests on the ledge's last 0.04
        PlayerControl& p = *w.player();
        EXPECT_FALSE(p.grounded);
        EXPECT_EQ(p.groundleft, ledgeOnRight);
        EXPECT_EQ(p.groundright, !ledgeOnRight);
        EXPECT_FALSE(p.jumping);
        w.press(Key::Up);
        EXPECT_TRUE(p.jumping);
        // The press runs a whole frame, so gravity may already have taken part of the jump speed;
        // hence a tolerance of 1 and not an exact match.
        EXPECT_NEAR(w.body()->velocity().y, p.JumpHeight, 1.0f);
    }
}

TEST(PlayerFeet, JumpButtonWorksAgainUntilTheFeetLeave) {
    PlayerWorld w;
    w.ground(-5, 5);
    w.seconds(0.6);
    PlayerControl& p = *w.player();
    ASSERT_TRUE(p.grounded);
    ASSERT_FALSE(p.jumping);
    p.Jump();
    EXPECT_TRUE(p.jumping);
    EXPECT_EQ(w.body()->velocity(), (Vec2{0, p.JumpHeight}));
    // Before the body has moved the feet still touch: the flags stay and the
    // landing test does not count (vy > 0), so the button works again.
    p.CheckColliderLeftright();
    EXPECT_TRUE(p.grounded && p.groundleft && p.groundright);
    EXPECT_TRUE(p.jumping);
    w.body()->setVelocity({0, 1});
    p.Jump();
    EXPECT_EQ(w.body()->velocity().y, p.JumpHeight);
    w.seconds(0.2);
    EXPECT_FALSE(p.grounded || p.groundleft || p.groundright);
    const float high = w.pos().y;
    p.Jump();  // in the air: nothing
    w.frames(1);
    // Had the airborne Jump worked, the speed would be back near JumpHeight after this one frame.
    // Being more than 1 below it shows that the call was ignored.
    EXPECT_LT(w.body()->velocity().y, p.JumpHeight - 1);
    w.seconds(1.0);
    EXPECT_FALSE(p.jumping) << "landed";
    EXPECT_TRUE(p.grounded);
    EXPECT_GT(high, 1.5f);
}

TEST(PlayerWalls, HoldingRightAgainstAWallStopsButStillRuns) {
    PlayerWorld w;
    w.ground(-5, 10);
    w.box("Wall", {2, 0}, {3, 3});
    w.seconds(0.5);
    w.press(Key::Right);
    w.seconds(1.5);
    PlayerControl& p = *w.player();
    EXPECT_TRUE(p.DetectedGroundRight);
    EXPECT_FALSE(p.DetectedGroundLeft);
    const float x = w.pos().x;
    // The accepted stop lies between x = 1.74 and 1.82. The body reaches 0.16 to each side, so
    // touching the wall at 2 would mean x = 1.84: the probe ends the run before contact.
    EXPECT_LT(x, 2.0f - 0.18f);
    EXPECT_GT(x, 2.0f - 0.26f);
    w.seconds(0.5);
    EXPECT_EQ(w.pos().x, x) << "no creeping into the wall";
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.anim->current(0), "Run");
    EXPECT_EQ(p.anim->skeletonScaleX, 1.0f);
    // Jumping along the wall while still holding toward it: nothing holds the player back.
    p.Jump();
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        w.frames(1);
        top = std::max(top, w.pos().y);
    }
    EXPECT_GT(top, 2.5f);
    w.seconds(1.0);
    w.release(Key::Right);
    EXPECT_FALSE(p.MoveRight);
    EXPECT_NE(p.anim->current(0), "Run");
}

TEST(PlayerWalls, WallRuleFollowsTheLastColliderTheProbeFinds) {
    // The overlap lists in creation order: a trigger made after the wall hides it.
    for (bool triggerLast : {false, true}) {
        SCOPED_TRACE(triggerLast ? "trigger created last" : "wall created last");
        PlayerWorld w;
        w.ground(-5, 10);
        // No key is held here. The wall starts at 0.22, just beyond the body's 0.16 reach, and the
        // trigger overlaps it, so the probe can find both while the player stands still.
        auto wall = [&] { w.box("Wall", {0.22f, 0.3f}, {1, 0.5f}); };
        auto trigger = [&] { w.box("Zone", {0.1f, 0.2f}, {0.5f, 0.6f}, "Untagged", true); };
        if (triggerLast) wall(), trigger();
        else trigger(), wall();
        w.seconds(0.5);
        EXPECT_EQ(w.player()->DetectedGroundRight, !triggerLast);
    }
}

TEST(PlayerGravity, ReversedGravityStandsOnTheCeilingAndJumpsDown) {
    // A room 4 high; gravity turns over at the top of a jump, as a reverse block does.
    PlayerWorld w;
    w.ground(-5, 5);
    w.box("Ceiling", {-5, 4}, {5, 5});
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    p.Jump();
    w.seconds(0.3);
    // The bounce first sends the player down, and reversed gravity then carries it up to the
    // ceiling, which is why the landing below is given 1.2 s.
    p.Opposite(-1);
    EXPECT_EQ(p.CurrentGravityScale, -1);
    EXPECT_LT(w.body()->gravityScale(), 0);
    EXPECT_EQ(p.transform().localScale().y, -0.5f) << "drawn upside down";
    EXPECT_TRUE(p.jumping) << "Opposite bounces";
    EXPECT_LT(w.body()->velocity().y, 0) << "the bounce goes the new way up";
    w.seconds(1.2);
    ASSERT_NEAR(w.pos().y, 4.0f, 0.05f) << "feet on the ceiling";
    EXPECT_TRUE(p.grounded);
    EXPECT_FALSE(p.jumping);

    p.Jump();
    // The jump speed follows the direction of gravity, so away from the ceiling is negative y. The
    // value is exact because no frame has run since the call.
    EXPECT_EQ(w.body()->velocity().y, -p.JumpHeight);
    w.seconds(0.15);
    EXPECT_LT(w.pos().y, 3.0f) << "jumped down, away from the ceiling";
    EXPECT_TRUE(p.jumping);
    w.seconds(1.0);
    EXPECT_NEAR(w.pos().y, 4.0f, 0.05f);
    EXPECT_FALSE(p.jumping) << "landing needs vy >= 0 upside down";

    // Walls are probed below the feet when upside down.
    w.box("Wall", {1.5f, 2.5f}, {2.5f, 4});
    w.press(Key::Right);
    w.seconds(1.5);
    EXPECT_TRUE(p.DetectedGroundRight);
    EXPECT_LT(w.pos().x, 1.5f - 0.18f);
}

TEST(PlayerControls, ButtonsHonourTheSwapAndThePushToTheLeft) {
    struct Case {
        int flip;
        bool pushleft, rightButton;
        int expectedDir;  // 0: the button does nothing
    };
    // The direction is the button's side, +1 for right and -1 for left, times FlipCheck: the left
    // button with flip -1 gives (-1) * (-1) = 1. Pushleft overrides this, so its rows expect 0
    // whatever the flip.
    for (const Case c : {Case{1, false, true, 1}, Case{1, false, false, -1}, Case{-1, false, true, -1},
                         Case{-1, false, false, 1}, Case{1, true, true, 0}, Case{-1, true, false, 0}}) {
        SCOPED_TRACE("FlipCheck " + std::to_string(c.flip) + (c.pushleft ? ", pushed left" : "") +
                     (c.rightButton ? ", right button" : ", left button"));
        PlayerWorld w;
        w.ground(-10, 10);
        w.seconds(0.5);
        PlayerControl& p = *w.player();
        p.FlipCheck = c.flip;
        p.Pushleft = c.pushleft;
        Control& control = *Control::_instance;
        const float x0 = w.pos().x;
        c.rightButton ? control.BtnMoveRight() : control.BtnMoveLeft();
        w.seconds(0.5);
        const float dx = w.pos().x - x0;
        if (c.expectedDir == 0) {
            EXPECT_NEAR(dx, 0, 1e-4f);
        } else {
            EXPECT_NEAR(dx, c.expectedDir * p.Speed * 0.5f, 0.1f);
            EXPECT_EQ(p.anim->skeletonScaleX, static_cast<float>(c.expectedDir)) << "faces the way it moves";
        }
        c.rightButton ? control.ReleaseBtnRight() : control.ReleaseBtnLeft();
        EXPECT_FALSE(p.MoveLeft || p.MoveRight) << "releasing clears the flag, pushed or not";
    }
}

TEST(PlayerControls, RunsFasterInTheAirAndNotBeforeTheAttemptIsLive) {
    PlayerWorld w;
    w.ground(-10, 20);
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    w.press(Key::Right);
    float x0 = w.pos().x;
    w.seconds(0.25);
    const float ground = w.pos().x - x0;
    p.Jump();
    // One frame passes first so that the second window starts off the ground. Both windows last 15
    // frames (0.25 * 60), so the ratio of the distances is the ratio of the speeds.
    w.frames(1);
    x0 = w.pos().x;
    w.seconds(0.25);
    EXPECT_NEAR((w.pos().x - x0) / ground, 1.4f, 0.05f);
    w.seconds(1.0);
    // The right key is still held and the player has had a second to land, so only the cleared
    // _isStart can keep it in place. The comparison is exact because no drift is allowed.
    w.gameplay->_isStart = false;
    x0 = w.pos().x;
    w.seconds(0.25);
    EXPECT_EQ(w.pos().x, x0);
}

TEST(PlayerJump, JumpSetsTheDoNotJumpFlagOnlyUnderThatRule) {
    for (TypeMap rule : {TypeMap::DonotJump, TypeMap::Null, TypeMap::TakeCointoWin}) {
        PlayerWorld w;
        w.map->Type = rule;
        w.map->TimeToWin = 100;  // the countdown stays out of the way
        w.ground(-5, 5);
        w.seconds(0.5);
        PlayerControl& p = *w.player();
        EXPECT_FALSE(w.map->Nhayroi) << "the spawn hop is a bounce, not a jump";
        w.seconds(0.2);
        // Lifting the body makes the next Jump one that can't take effect, which shows that the
        // flag follows a real jump and not the mere call.
        w.body()->setPosition({0, 3});  // in the air: the button does nothing
        w.frames(1);
        p.Jump();
        EXPECT_FALSE(w.map->Nhayroi);
        w.seconds(1.0);
        w.press(Key::Up);
        EXPECT_TRUE(p.jumping);
        // The same key press makes the player jump under all three rules, but only DonotJump
        // records it.
        EXPECT_EQ(w.map->Nhayroi, rule == TypeMap::DonotJump);
    }
}

TEST(PlayerHead, RevealsAnInvisibleBlockOnTheWayUpOnly) {
    struct Case {
        GroundType kind;
        bool revealed;
    };
    for (const Case c : {Case{GroundType::InvisibleGround, true}, Case{GroundType::InvisibleSpawnEnemy, true},
                         Case{GroundType::itemInvisibleGround, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PlayerWorld w;
        // The template enemy stays detached and is moved into the prefab, so findAll does not
        // count it: the rows that spawn nothing expect 0 enemies although the template exists.
        auto enemy = w.world.createDetached("Enemy", true);
        enemy->addComponent<Enemy>();
        auto* prefabs = w.world.createObject("EnemyPrefabs")->addComponent<EnemyPrefabs>();
        prefabs->PrefabsEnemybasic = std::make_shared<eng::Prefab>("Enemy", std::move(enemy));
        w.ground(-5, 5);
        // An invisible block, passable, with its bottom 1.3 above the feet.
        auto* block = w.box("Block", {-0.5f, 1.3f}, {0.5f, 1.8f}, "Ground", true);
        auto* look = block->addComponent<eng::SpriteRenderer>();
        look->setEnabled(false);
        auto* ground = block->addComponent<SpecialGround>();
        ground->Types = c.kind;
        w.seconds(1.0);
        ASSERT_FALSE(look->enabled()) << "the spawn hop stays below it";
        w.press(Key::Up);
        w.seconds(1.0);
        EXPECT_EQ(look->enabled(), c.revealed);
        EXPECT_EQ(block->getComponent<eng::BoxCollider>()->isTrigger(), !c.revealed);
        EXPECT_EQ(contains(w.playerClips(), "box_hit"), c.revealed);
        EXPECT_LT(w.pos().y, 0.1f) << "back on the ground";
        const size_t enemies = w.world.findAll<Enemy>().size();
        EXPECT_EQ(enemies, c.kind == GroundType::InvisibleSpawnEnemy ? 1u : 0u) << "one enemy, however many frames the ray hit";
    }
}
