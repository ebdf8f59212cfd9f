// Enemy movement: each kind's walk and its turns, the starting values a
// releaser sets, the smart enemy's appearance, probes and jumps, and giants.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "game/enemies/enemy_kinds.h"
#include "tests/game/enemies/enemy_fixture.h"

using test::EnemyWorld;

namespace {

// Puts enemies into a small physics world, steps it by seconds or frames, and reads back their
// direction, speed and position. Values that a releaser would set are given through the callback
// of enemy(). Enemies are held in eng::Ref, which turns false once the object is destroyed, so
// death can be checked without touching a dead pointer. The template names listed here drive the
// walking test; the other tests pick one kind and set up a scene for it.
const char* const kTemplates[] = {"EnemyBasic", "EnemyImmortal", "EnemyFly",       "EnemyMushRoom", "EnemyBoss",
                                  "EnemySuperBoss", "EnemySmart", "EnemyShell", "EnemyShellTrap", "EnemyGiantFly"};

}  // namespace

TEST(EnemyWalk, EachKindTurnsAtFlipPostsAndPipesButNotAtPlainWalls) {
    for (const char* name : kTemplates) {
        for (const char* tag : {"Flip", "Pipe", "Ground"}) {
            SCOPED_TRACE(std::string(name) + " at a " + tag + " wall");
            EnemyWorld w;
            w.ground(-10, 10);
            w.wall(3, 4, tag);
            w.wall(-6, -5, "Ground");
            eng::Ref<Enemy> e = w.enemy(name, {0, 0.05f});
            w.seconds(0.1);
            // The smart enemy stays hidden and still for its first two seconds, so the checks on
            // an early walk would fail for it.
            const bool smart = e->Types == EnemyType::SmartEnemy;
            if (!smart) {
                EXPECT_EQ(e->Dir, 1);
                EXPECT_FLOAT_EQ(e->Speed, 1.5f) << "GameValue.SpeedEnemy";
                EXPECT_LT(e->transform().localScale().x, 0) << "mirrored when walking right";
            }
            // Long enough to reach the wall: 2.6 s of walking at 1.5 units a second would cover
            // 3.9 units, and the wall begins at 3. The smart enemy gets two seconds more for its
            // hidden time.
            w.seconds(smart ? 4.5 : 2.5);
            ASSERT_TRUE(EnemyWorld::alive(e));
            // The expected turn comes from the `turns` flag in the kind table, so a kind without
            // it must keep Dir at 1 even at a Flip post.
            const bool turns = enemy_kind::of(e->Types).turns && std::string(tag) != "Ground";
            EXPECT_EQ(e->Dir, turns ? -1 : 1);
            if (turns) {
                const float x = e->transform().position().x;
                w.seconds(0.5);
                // Half a second at 1.5 is 0.75 units, so asking for 0.5 leaves some slack.
                EXPECT_LT(e->transform().position().x, x - 0.5f) << "walks back";
                EXPECT_GT(e->transform().localScale().x, 0) << "faces left";
            } else {
                EXPECT_LT(e->transform().position().x, 3.0f) << "held by the wall";
            }
        }
    }
}

TEST(EnemyWalk, StartingValuesFromTheReleaser) {
    EnemyWorld w;
    w.ground(-10, 10);
    eng::Ref<Enemy> left = w.enemy("EnemyBasic", {0, 0.05f}, [](Enemy& e) { e.LeftMoveStart = true; });
    eng::Ref<Enemy> fast = w.enemy("EnemyBasic", {-4, 0.05f}, [](Enemy& e) { e.speedEnemy = 3; });
    // Both values are set on purpose: standing still must win over the given speed, which the
    // check for Speed 0 below shows.
    eng::Ref<Enemy> still = w.enemy("EnemyBasic", {4, 0.05f}, [](Enemy& e) {
        e.conQuaidungyen = true;
        e.speedEnemy = 3;
    });
    eng::Ref<Enemy> leap = w.enemy("EnemyBasic", {7, 0.05f}, [](Enemy& e) {
        e.JumpStartEnemy = true;
        e.Force = 8;
    });
    // Set after the enemies are created but before the first frame, so the HP check below needs
    // them to take the value when they start, not when they are created.
    w.map->HPBoss = 4;
    w.frames(1);
    EXPECT_EQ(left->Dir, -1);
    EXPECT_GT(left->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(fast->Speed, 3);
    EXPECT_FLOAT_EQ(still->Speed, 0);
    EXPECT_EQ(left->HP, 4) << "every enemy starts with the level's HPBoss";
    w.seconds(0.15);
    EXPECT_GT(leap->transform().position().y, 0.5f) << "the starting push";
    w.seconds(1);
    EXPECT_NEAR(still->transform().position().x, 4, 1e-3);
    // The time walked is the 1 s and 0.15 s steps plus the single first frame: -4 + 3 * 1.1667 is
    // about -0.5.
    EXPECT_NEAR(fast->transform().position().x, -4 + 3 * (1.0 + 0.15 + 1 / 60.0), 0.1);
    // The level frozen (the attempt over): enemies stand.
    w.gameplay->_isStart = false;
    const float x = fast->transform().position().x;
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(fast->transform().position().x, x);
}

TEST(SmartEnemy, ShowsUpAfterTwoSecondsThenJumpsOverWallsAndWithTheJumpingPlayer) {
    EnemyWorld w({-3, 0.05f});
    w.ground(-20, 20);
    w.box("Step", {3, 0}, {4, 0.6f});
    eng::Ref<Enemy> e = w.enemy("EnemySmart", {0, 0.25f});
    auto* skeleton = e->getComponent<eng::SkeletonAnimation>();
    // 1.9 s and then 0.2 s more put one check on each side of the two-second mark.
    w.seconds(1.9);
    EXPECT_FALSE(e->enabled());
    EXPECT_FALSE(skeleton->visible);
    EXPECT_NEAR(e->transform().position().x, 0, 1e-3) << "still until it shows up";
    w.seconds(0.2);
    EXPECT_TRUE(e->enabled());
    EXPECT_TRUE(skeleton->visible);
    EXPECT_TRUE(e->Grounded);
    // It walks into the step, jumps (its probe touches it) and gets over.
    float highest = 0;
    // Four seconds, looked at frame by frame, because the top of the jump would be missed by a
    // single check at the end. The step is 0.6 high, so passing 0.8 takes a jump.
    for (int i = 0; i < 240; ++i) {
        w.frames(1);
        highest = std::max(highest, e->transform().position().y);
    }
    EXPECT_GT(highest, 0.8f);
    EXPECT_GT(e->transform().position().x, 4.2f) << "over the step";

    // Back on the floor: a real jump of the player sets it jumping too.
    w.seconds(0.5);
    ASSERT_TRUE(e->Grounded);
    const float y = e->transform().position().y;
    w.press(eng::Key::Up);
    // Four frames are about 0.07 s, enough to see a rise of 0.2 while the jump is still going up.
    w.frames(4);
    EXPECT_GT(e->transform().position().y, y + 0.2f);
}

TEST(SmartEnemy, WithNothingUnderItsGroundProbeItDoesNotJump) {
    EnemyWorld w;
    // A wall on both sides, no floor: it falls between them without jumping.
    w.box("Left", {-0.6f, -300}, {-0.25f, 5});
    w.box("Right", {0.25f, -300}, {0.6f, 5});
    eng::Ref<Enemy> e = w.enemy("EnemySmart", {0, 0});
    w.seconds(2);
    // Starting from 0 means the final check fails if any watched frame has an upward speed.
    float fastestUp = 0;
    bool sawWall = false;
    for (int i = 0; i < 30; ++i) {
        w.frames(1);
        fastestUp = std::max(fastestUp, e->Rig2D->velocity().y);
        sawWall = sawWall || e->DetectedGroundLeft || e->DetectedGroundRight;
        EXPECT_FALSE(e->Grounded);
    }
    // Without this the test could pass just because the probes never touched a wall, which would
    // give the enemy no cause to jump.
    EXPECT_TRUE(sawWall);
    EXPECT_LE(fastestUp, 0) << "never jumped";
}

TEST(EnemyGiant, CrushesTheGroundItLandsOnAndDiesInADeathBox) {
    EnemyWorld w;
    auto* floor = w.ground(-3, 3);
    w.box("Chest", {-3, -3}, {3, -2}, "Boxdie");
    eng::Ref<Enemy> e = w.enemy("EnemyBasic", {0, 1});
    w.frames(1);
    e->Giant();
    EXPECT_TRUE(e->Gianted);
    EXPECT_FLOAT_EQ(e->OriginalSizeX, 3);
    EXPECT_FLOAT_EQ(e->Rig2D->mass(), 10);
    // The floor is about to be destroyed, so it is watched through a Ref; the raw pointer would
    // dangle.
    eng::Ref<eng::GameObject> ground(floor);
    // Stops on the frame in which the floor goes, so the enemy is checked before it has time to
    // fall to the box at y -2. The limit of 60 keeps a floor that stays from looping forever.
    for (int i = 0; i < 60 && ground; ++i) w.frames(1);
    EXPECT_FALSE(ground) << "the ground it landed on is gone";
    EXPECT_TRUE(e) << "alive after crushing the ground";
    w.seconds(1.5);
    EXPECT_FALSE(e) << "fell into the chest";
}
