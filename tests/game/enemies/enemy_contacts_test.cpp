// Enemy contacts: the player's stomp against a side touch by contact height,
// the shell's stomps and kicks, enemies meeting, giants, death boxes, bosses
// smashing blocks and shells breaking bricks.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/layers.h"
#include "engine/physics/contact.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/special_ground.h"
#include "tests/game/enemies/enemy_fixture.h"

using test::EnemyWorld;

namespace {

// A contact of the enemy with `other` at contact height `h` in the enemy's own units.
eng::Contact touch(Enemy& e, eng::GameObject& other, float h) {
    // Built by hand so that a test can choose the exact height without steering bodies together.
    // The height passes through the enemy's transform, so on a scaled enemy h = 0.5 is not half a
    // world unit above its feet.
    eng::Contact c;
    c.other = &other;
    c.pointCount = 1;
    const eng::Vec3 p = e.transform().transformPoint({0, h, 0});
    c.points[0] = {p.x, p.y};
    return c;
}

// _isStart also drops when a level is won, so this means a loss only in tests where no win can
// happen.
bool lost(const EnemyWorld& w) { return !w.gameplay->_isStart; }

}  // namespace

// Each row gets a fresh world and hands one made-up contact straight to onContactBegin, then
// compares the game, the player's bounce and the enemy's state with the row.
TEST(EnemyContacts, ThePlayersTouchByContactHeight) {
    enum class State { Walking, Resting, Sliding };
    struct Case {
        const char* templ;
        State state;
        float h;
        bool playerLeft;  // the player stands left of the enemy
        // Losing and bouncing are separate outcomes: a kick or the touch of a mushroom does
        // neither.
        bool loses, bounces, stomped;
        float speed;  // afterwards
        int dir;      // afterwards
        bool onDefault;
    };
    // Neighbouring rows bracket the limits, which are inclusive: 0.35 stomps a basic walker and
    // 0.34 kills the player, as 1.2 and 1.19 do for a shell. A fatal touch on a resting shell
    // still sets it sliding, hence speed 8 in rows that lose.
    const Case cases[] = {
        {"EnemyBasic", State::Walking, 0.35f, true, false, true, true, 1.5f, 1, false},
        {"EnemyBasic", State::Walking, 0.34f, true, true, false, false, 1.5f, 1, false},
        {"EnemyImmortal", State::Walking, 1.0f, true, true, false, false, 1.5f, 1, false},
        {"EnemyMushRoom", State::Walking, 0.1f, true, false, false, false, 1.5f, 1, false},
        {"EnemySmart", State::Walking, 0.9f, true, true, false, false, 1.5f, 1, false},
        {"EnemyBoss", State::Walking, 2.0f, true, true, false, false, 1.5f, 1, false},
        // Shells: a stomp at 1.2 puts a walking one to rest; lower touches kill.
        {"EnemyShell", State::Walking, 1.2f, true, false, true, false, 0, 1, false},
        {"EnemyShell", State::Walking, 1.19f, true, true, false, false, 1.5f, 1, false},
        // A resting shell is kicked away from the player, unless the touch is below 0.35.
        {"EnemyShell", State::Resting, 0.8f, true, false, false, false, 8, 1, true},
        {"EnemyShell", State::Resting, 0.8f, false, false, false, false, 8, -1, true},
        {"EnemyShell", State::Resting, 0.3f, true, true, false, false, 8, 1, true},
        // A second stomp slides it right whichever side the player is on.
        {"EnemyShell", State::Resting, 1.3f, false, false, true, false, 8, 1, true},
        {"EnemyShell", State::Sliding, 0.8f, true, true, false, false, 8, 1, true},
        // The spiked shell may be stomped, never kicked.
        {"EnemyShellTrap", State::Walking, 1.2f, true, false, true, false, 0, 1, false},
        {"EnemyShellTrap", State::Resting, 0.8f, true, true, false, false, 8, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " state " + std::to_string(static_cast<int>(c.state)) + " h " +
                     std::to_string(c.h) + (c.playerLeft ? " from the left" : " from the right"));
        EnemyWorld w;
        w.ground(-10, 10);
        Enemy* e = w.enemy(c.templ, {0, 0.05f});
        w.seconds(e->Types == EnemyType::SmartEnemy ? 2.1 : 0.1);
        // The resting state is written directly instead of being earned by a first stomp. Sliding
        // builds on it, so slide() has to come after Speed is zeroed.
        if (c.state != State::Walking) {
            e->Defense = true;
            e->JumpCount = 1;
            e->Speed = 0;
        }
        if (c.state == State::Sliding) e->slide(1);
        eng::GameObject& player = w.player()->gameObject();
        // Only the player's side matters here, as it decides which way a resting shell is kicked.
        // The touch height comes from the row, so even a stomp row leaves the player at floor
        // level.
        player.transform().setPosition({e->transform().position().x + (c.playerLeft ? -1.0f : 1.0f), 0.05f, 0});
        // With the fall speed cleared, an upward velocity above 1 after the touch can only come
        // from the bounce.
        w.body()->setVelocity({0, 0});
        const int sounds = w.hitSounds();
        e->onContactBegin(touch(*e, player, c.h));
        EXPECT_EQ(lost(w), c.loses);
        EXPECT_EQ(w.body()->velocity().y > 1, c.bounces) << "bounce";
        if (c.bounces) { EXPECT_EQ(w.hitSounds(), sounds + 1) << "the enemy-hit sound"; }
        EXPECT_EQ(e->isDie, c.stomped && e->Types == EnemyType::Basic);
        EXPECT_FLOAT_EQ(e->Speed, c.speed);
        EXPECT_EQ(e->Dir, c.dir);
        EXPECT_EQ(e->gameObject().layer == 0, c.onDefault) << "a sliding shell is on the Default layer";
        if (c.stomped && e->Defense) {
            EXPECT_EQ(e->getComponent<eng::SkeletonAnimation>()->current(0), "quai bi dap trung");
        }
    }
}

TEST(EnemyContacts, AStompedWalkerFlattensReactsToNothingAndIsGoneHalfASecondLater) {
    EnemyWorld w({0, 3});
    w.ground(-10, 10);
    // A Ref turns false once its enemy is destroyed, which lets the last checks ask about an
    // object that may be gone.
    eng::Ref<Enemy> e = w.enemy("EnemyBasic", {0, 0.05f});
    e->speedEnemy = 0.01f;  // stays under the falling player
    // Stops on the frame of the stomp, so the bounce velocity is read before gravity wears it
    // down; the cap of 120 frames keeps a miss from looping forever.
    for (int i = 0; i < 120 && !e->isDie; ++i) w.frames(1);
    ASSERT_TRUE(e->isDie) << "the player fell on it";
    EXPECT_TRUE(w.gameplay->_isStart);
    EXPECT_GT(w.body()->velocity().y, 5) << "the player bounced";
    EXPECT_NEAR(e->transform().localScale().y, 0.05f, 1e-6);
    // In its last half second nothing it touches counts, the player included.
    e->onContactBegin(touch(*e, w.player()->gameObject(), 0.1f));
    EXPECT_TRUE(w.gameplay->_isStart);
    // The two waits bracket the half second: still there after 0.45, gone after 0.55.
    w.seconds(0.45);
    EXPECT_TRUE(e);
    w.seconds(0.1);
    EXPECT_FALSE(e);
}

// Unlike the table of touches, this goes through key input and the physics step, so the contact
// height is whatever two bodies on the same floor produce.
TEST(EnemyContacts, WalkingIntoAWalkerLoses) {
    EnemyWorld w({-3, 0.05f});
    w.ground(-10, 10);
    w.enemy("EnemyBasic", {0, 0.05f}, [](Enemy& e) { e.LeftMoveStart = true; });
    w.seconds(0.2);
    w.press(eng::Key::Right);
    for (int i = 0; i < 120 && w.gameplay->_isStart; ++i) w.frames(1);
    EXPECT_FALSE(w.gameplay->_isStart);
}

TEST(EnemyContacts, AKickedShellClearsARowOfEnemies) {
    EnemyWorld w({-3, 0.05f});
    w.ground(-10, 30);
    w.wall(20, 21, "Ground");
    eng::Ref<Enemy> shell = w.enemy("EnemyShell", {0, 0.05f});
    std::vector<eng::Ref<Enemy>> row;
    for (float x : {6.0f, 8.0f, 10.0f}) row.emplace_back(w.enemy("EnemyBasic", {x, 0.05f}, [](Enemy& e) { e.LeftMoveStart = true; }));
    eng::Ref<Enemy> boss = w.enemy("EnemyBoss", {15, 0.05f}, [](Enemy& e) { e.LeftMoveStart = true; });
    w.frames(1);
    // Put to rest, then kicked by the player walking into it from the left.
    shell->Defense = true;
    shell->JumpCount = 1;
    shell->Speed = 0;
    w.press(eng::Key::Right);
    // Waits for the kick itself, which shows as Speed leaving zero, so that the key can be
    // released at once and the player does not run on after the shell.
    for (int i = 0; i < 120 && shell->Speed == 0; ++i) w.frames(1);
    w.release(eng::Key::Right);
    ASSERT_FLOAT_EQ(shell->Speed, 8) << "kicked";
    EXPECT_TRUE(w.gameplay->_isStart) << "a kick is no death";
    EXPECT_EQ(shell->Dir, 1);
    // At speed 8 this covers about 12 units, enough to pass the walkers placed at 6, 8 and 10 and
    // come up to the boss from 15.
    w.seconds(1.5);
    for (auto& e : row) EXPECT_FALSE(e) << "the sliding shell destroyed it";
    ASSERT_TRUE(boss) << "bosses survive other enemies";
    EXPECT_EQ(boss->Dir, 1) << "the boss turned away from the shell";
    EXPECT_TRUE(shell);
}

TEST(EnemyContacts, GiantsDeathBoxesAndBreakableGround) {
    EnemyWorld w;
    w.ground(-30, 30);
    // A giant kills the player at any height and crushes what it touches.
    Enemy* giant = w.enemy("EnemyBasic", {-10, 0.05f});
    Enemy* basic = w.enemy("EnemyBasic", {0, 0.05f});
    w.frames(1);
    giant->Giant();
    // The crate has no special tag, so nothing but the giant's touch accounts for its removal. The
    // weak block beside it is the opposite case: an ordinary enemy breaks it because of its tag.
    eng::Ref<eng::GameObject> crate = w.box("Crate", {-12, 0}, {-11.5f, 0.5f});
    giant->onContactBegin(touch(*giant, *crate, 0.5f));
    eng::Ref<eng::GameObject> destroyable = w.box("Weak", {3, 0}, {4, 1}, "DestroyGround");
    basic->onContactBegin(touch(*basic, *destroyable, 0.3f));
    // Destruction has to be carried out by a frame before the Refs read as empty.
    w.frames(1);
    EXPECT_FALSE(crate);
    EXPECT_FALSE(destroyable);
    // In the enemy's own units 0.9 is far above the 0.35 that would count as a stomp on an
    // ordinary EnemyBasic.
    giant->onContactBegin(touch(*giant, w.player()->gameObject(), 0.9f));
    EXPECT_FALSE(w.gameplay->_isStart) << "a giant's stomp still kills";
}

TEST(EnemyContacts, ASuperBossInADeathBoxWinsAKillbossLevel) {
    for (TypeMap rule : {TypeMap::Killboss, TypeMap::Null}) {
        SCOPED_TRACE(static_cast<int>(rule));
        EnemyWorld v;
        v.ground(-10, 10);
        v.map->Type = rule;
        v.map->HPBoss = 3;
        eng::Ref<Enemy> boss = v.enemy("EnemySuperBoss", {0, 0.05f});
        eng::Ref<Enemy> walker = v.enemy("EnemyBasic", {-5, 0.05f});
        v.frames(1);
        auto* box = v.box("Chest", {5, 0}, {6, 1}, "Boxdie");
        // The walker goes first, while the game still runs, to show that the box alone does not
        // end a Killboss level.
        walker->onContactBegin(touch(*walker, *box, 0.3f));
        EXPECT_TRUE(v.gameplay->_isStart) << "an ordinary enemy just goes";
        boss->onContactBegin(touch(*boss, *box, 0.3f));
        // Under Null the game runs on, though the boss is removed under both rules.
        EXPECT_EQ(v.gameplay->_isStart, rule != TypeMap::Killboss);
        v.frames(1);
        EXPECT_FALSE(boss);
        EXPECT_FALSE(walker);
    }
}

TEST(EnemyContacts, BossesSmashBlocksAndShellsBreakBricksOrOpenBoards) {
    EnemyWorld w;
    w.ground(-30, 30);
    auto block = [&](const char* name, float x, GroundType kind, const char* tag) {
        eng::GameObject* o = w.box(name, {x, 0}, {x + 1, 1}, tag);
        auto* g = o->addComponent<SpecialGround>();
        g->Types = kind;
        o->addComponent<eng::SpriteRenderer>();
        return g;
    };
    eng::Ref<SpecialGround> smashed = block("Smashed", 3, GroundType::CoinGround, "Ground");
    eng::Ref<Enemy> boss = w.enemy("EnemyBoss", {0, 0.05f});
    // At a walking speed of 1.5 this is about 3 units, which brings the boss up to the block's
    // face at x = 3.
    w.seconds(2);
    EXPECT_FALSE(smashed) << "the boss walked into it";
    EXPECT_TRUE(boss);

    w.gameplay->EfxGachvo = w.templ("EfxGachvo");
    // The shell starts at 22 between the two blocks. It slides 3 units right to the brick at 25,
    // turns, and has about 8 units back to the board block, whose right face is at 17; that fits
    // in the two one-second waits.
    eng::Ref<SpecialGround> brick = block("Brick", 25, GroundType::Brick, "Flip");
    SpecialGround* board = block("BoardBlock", 16, GroundType::BoardGround, "Flip");
    board->Board = w.world.createObject("Board", &w.level->transform());
    // Hidden first, so that finding it active later proves the shell opened it.
    board->Board->setActive(false);
    eng::Ref<Enemy> shell = w.enemy("EnemyShell", {22, 0.05f});
    w.frames(1);
    // In its shell and sliding: it breaks the brick, turns, and opens the board.
    shell->Defense = true;
    shell->slide(1);
    w.seconds(1);
    EXPECT_FALSE(brick);
    EXPECT_EQ(shell->Dir, -1) << "a Flip-tagged brick turns it";
    w.seconds(1);
    EXPECT_TRUE(board->Board->activeSelf());
    EXPECT_EQ(shell->Dir, 1);
}

TEST(EnemyContacts, AGiantFlysGlowCostsOneHitPointAndItsBodyIsOutOfReach) {
    for (int hp : {2, 1}) {
        SCOPED_TRACE(hp);
        EnemyWorld w({-3, 0.05f});
        w.ground(-10, 10);
        // The glow's centre 0.3 over the floor; the body 1.56 up, over the bigger character's head.
        w.enemy("EnemyGiantFly", {0, 1.28f}, [](Enemy& e) { e.conQuaidungyen = true; });
        w.frames(2);
        // The call raises HP from 1 to 2 here, so in both rounds HP equals hp before the walk
        // begins.
        if (hp == 2) w.player()->ReduceHP(1);  // an extra life: the bigger character
        w.press(eng::Key::Right);
        // Ends on the first frame that HP changes, so a later second hit cannot blur the count and
        // the position checked below is where the glow was met.
        for (int i = 0; i < 120 && w.player()->HP == hp; ++i) w.frames(1);
        EXPECT_EQ(w.player()->HP, hp - 1) << "the glow took one hit point";
        EXPECT_EQ(w.gameplay->_isStart, hp > 1);
        EXPECT_LT(w.pos().x, -0.5f) << "at the glow's edge, short of the body";
    }
}
