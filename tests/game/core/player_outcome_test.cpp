// The player's contact half: deadly tags, the outcome guard, the do-not-jump
// death, hit points, the gun's shot limit, coins, pipes, the finish area and
// the platform ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/prefab.h"
#include "game/elements/movement_platform.h"
#include "game/elements/pipe_control.h"
#include "tests/game/core/player_fixture.h"

using test::PlayerWorld;
using eng::Key;

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(PlayerContacts, DeadlyTagsLoseAndTheSpringCloudOnlyBounces) {
    struct Case {
        const char* tag;
        bool loses;
        const char* sound;     // played by the player, or null
        const char* animated;  // what the touched object plays a second later, or null
    };
    // Losing and the trap_hit clip are separate: Boxdie and Cloud end the attempt without it.
    // Cloud and SpringCloud each start a clip on the touched object, though only Cloud kills.
    // Ground is the control row, where contact changes nothing.
    for (const Case c : {Case{"Trap", true, "trap_hit", nullptr}, Case{"GroundTrap", true, "trap_hit", nullptr},
                         Case{"Boxdie", true, nullptr, nullptr}, Case{"Cloud", true, nullptr, "May_matbua"},
                         Case{"SpringCloud", false, nullptr, "May_Huytsao"}, Case{"CloudTrap", true, "trap_hit", nullptr},
                         Case{"Ground", false, nullptr, nullptr}}) {
        SCOPED_TRACE(c.tag);
        PlayerWorld w;
        w.ground(-5, 10);
        // Low enough to pass under the wall probes: the body itself runs into it.
        auto* thing = w.box("Thing", {1.5f, 0}, {2.5f, 0.3f}, c.tag);
        auto* skeleton = thing->addComponent<eng::SkeletonAnimation>();
        skeleton->setSkeleton(w.world.assets().get<eng::SkeletonData>("cloud"));
        skeleton->setAnimation(0, "Idle", true);
        w.seconds(0.5);
        w.press(Key::Right);
        w.seconds(1.0);
        PlayerControl& p = *w.player();
        EXPECT_EQ(w.gameplay->_isStart, !c.loses);
        EXPECT_EQ(p.anim->visible, !c.loses) << "the player vanishes behind its death image";
        EXPECT_EQ(p.ImageDie->activeSelf(), c.loses);
        if (c.sound) EXPECT_TRUE(contains(w.playerClips(), c.sound));
        else EXPECT_FALSE(contains(w.playerClips(), "trap_hit"));
        EXPECT_EQ(skeleton->current(0), c.animated ? c.animated : "Idle");
    }
}

TEST(PlayerOutcome, LoseAndWinActOnceWhicheverComesFirst) {
    for (bool trapFirst : {true, false}) {
        SCOPED_TRACE(trapFirst ? "trap, then the flag" : "flag, then a trap");
        PlayerWorld w;
        w.ground(-5, 10);
        if (trapFirst) w.box("Spikes", {1.5f, 0}, {2.5f, 0.3f}, "Trap");
        else w.box("Flag", {1.5f, 0}, {2.5f, 3}, "FlagFinish", true);
        w.seconds(0.5);
        const int deaths = w.gameplay->DeathCount();  // the store outlives the world
        w.press(Key::Right);
        // Stepping one frame at a time stops at the frame in which the attempt ends, so the delays
        // below are measured from the death itself. The cap of 60 frames keeps the loop finite if
        // the contact never happens.
        for (int i = 0; i < 60 && w.gameplay->_isStart; ++i) w.frames(1);
        PlayerControl& p = *w.player();
        ASSERT_FALSE(w.gameplay->_isStart) << "the attempt ended";
        if (trapFirst) {
            eng::Body* image = p.ImageDie->getComponent<eng::Body>();
            EXPECT_TRUE(p.ImageDie->activeSelf());
            EXPECT_GT(image->velocity().y, 0) << "the death image jumps";
            // 0.95 s is 57 frames and the 0.1 s after it is 6 more, so the two checks fall on
            // either side of the 60-frame delay.
            w.seconds(0.95);
            EXPECT_FALSE(w.ui->PanelLose->activeSelf()) << "the lose panel waits a second";
            w.seconds(0.1);
            EXPECT_TRUE(w.ui->PanelLose->activeSelf());
            EXPECT_EQ(w.gameplay->DeathCount(), deaths + 1);
            EXPECT_LT(image->transform().position().y, -3) << "fell out of the picture";
            p.Win();
            EXPECT_EQ(w.world.time().timeScale(), 1.0f);
            EXPECT_FALSE(w.ui->PanelWin->activeSelf());
        } else {
            EXPECT_EQ(w.world.time().timeScale(), 0.0f);
            EXPECT_TRUE(w.ui->PanelWin->activeSelf());
            EXPECT_TRUE(contains(w.playerClips(), "flag"));
            // Both routes to a loss are tried. A fresh player has 1 HP, so ReduceHP(-1) would
            // bring it to 0 and lose if the attempt were still live.
            p.Lose();
            p.ReduceHP(-1);
            EXPECT_FALSE(p.ImageDie->activeSelf());
            EXPECT_TRUE(p.anim->visible);
            EXPECT_FALSE(w.ui->PanelLose->activeSelf());
            EXPECT_EQ(w.gameplay->DeathCount(), deaths);
        }
    }
}

TEST(PlayerOutcome, TrapInADoNotJumpLevelShowsTheLosePanelAndPlayGoesOn) {
    PlayerWorld w;
    w.map->Type = TypeMap::DonotJump;
    w.map->TimeToWin = 100;
    w.ground(-5, 10);
    w.box("Spikes", {1.5f, 0}, {2.5f, 0.2f}, "Trap", true);
    w.seconds(0.5);
    w.press(Key::Right);
    w.seconds(1.0);
    PlayerControl& p = *w.player();
    EXPECT_TRUE(w.ui->PanelLose->activeSelf());
    // The attempt stays live although the lose panel is open, which is why Win below still takes
    // effect, unlike after the trap in the test above.
    EXPECT_TRUE(w.gameplay->_isStart);
    EXPECT_FALSE(p.ImageDie->activeSelf());
    EXPECT_GT(w.pos().x, 3) << "still running through the trap";
    p.Win();
    EXPECT_TRUE(w.ui->PanelWin->activeSelf());
    EXPECT_FALSE(w.ui->PanelLose->activeSelf()) << "a later win replaces the lose panel";
}

TEST(PlayerPowers, ReduceHPGrowsShrinksAndThenLoses) {
    PlayerWorld w;
    w.ground(-5, 5);
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    struct Step {
        int change, hp;
        float scale;
        bool live;
    };
    // The steps run on one player and add up from 1 HP: 2, 3, 2, 1, 0. The scale is 1.0 at 2 HP
    // and 3 HP and 0.5 at 1 HP; the last step ends the attempt and leaves the scale as it was.
    for (const Step s : {Step{+1, 2, 1.0f, true}, Step{+1, 3, 1.0f, true}, Step{-1, 2, 1.0f, true},
                         Step{-1, 1, 0.5f, true}, Step{-1, 0, 0.5f, false}}) {
        SCOPED_TRACE("ReduceHP(" + std::to_string(s.change) + ") to " + std::to_string(s.hp));
        p.ReduceHP(s.change);
        w.seconds(0.3);
        EXPECT_EQ(p.HP, s.hp);
        EXPECT_EQ(p.transform().localScale().x, s.scale);
        EXPECT_EQ(w.gameplay->_isStart, s.live);
    }
    EXPECT_TRUE(p.grounded) << "a scaled body still stands on its feet";
}

TEST(PlayerGun, FiresEveryHalfSecondUpToTheShotLimit) {
    struct Case {
        bool limited;
        int maxBullet;
        bool facingLeft;
        int expectedShots;
    };
    // Without a limit the gun fires until the attempt ends (here at 1.2 s): the
    // shot already due at 1.5 s still goes off.
    for (const Case c : {Case{true, 3, false, 3}, Case{true, 1, true, 1}, Case{false, 0, false, 3}}) {
        SCOPED_TRACE((c.limited ? "limit " + std::to_string(c.maxBullet) : std::string("no limit")) +
                     (c.facingLeft ? ", facing left" : ""));
        PlayerWorld w;
        w.map->LimitedBullet = c.limited;
        w.map->MaxBullet = c.maxBullet;
        w.ground(-20, 20);
        w.seconds(0.5);
        PlayerControl& p = *w.player();
        p.anim->skeletonScaleX = c.facingLeft ? -1.0f : 1.0f;
        p.SLDandaban = 0;  // as the gun item does
        p.Bansung();
        const double t0 = w.world.time().timeExact();
        // Holding each bullet's token keeps its address from being reused after the bullet is
        // gone, so a later bullet can't be mistaken for one already counted.
        std::set<std::shared_ptr<eng::LifeToken>> seen;
        std::vector<double> shotTimes;
        for (int frame = 0; frame < 240; ++frame) {
            w.frames(1);
            if (!c.limited && frame == 72) w.gameplay->_isStart = false;
            for (auto& root : w.world.roots()) {
                // The name is tested first, so only bullets enter the set. insert reports false
                // for a bullet met in an earlier frame, so each one is measured once, on the frame
                // it first appears.
                if (root->name != "PlayerBullet" || !seen.insert(root->lifeToken()).second) continue;
                shotTimes.push_back(w.world.time().timeExact() - t0);
                EXPECT_EQ(root->transform().localScale().x, c.facingLeft ? -1.0f : 1.0f);
                EXPECT_NEAR(root->transform().position().y, p.transform().position().y + 0.5f, 1e-4f);
                const float vx = root->getComponent<eng::Body>()->velocity().x;
                EXPECT_NEAR(vx, c.facingLeft ? -10.0f : 10.0f, 0.5f);
            }
        }
        ASSERT_EQ(static_cast<int>(shotTimes.size()), c.expectedShots);
        // Shot i is due at 0.5 * (i + 1) s, and the tolerance of 0.04 s is a little over two
        // frames.
        for (size_t i = 0; i < shotTimes.size(); ++i) EXPECT_NEAR(shotTimes[i], 0.5 * (i + 1), 0.04);
        int alive = 0;
        for (auto& root : w.world.roots()) alive += root->name == "PlayerBullet";
        EXPECT_EQ(alive, 0) << "each bullet lives half a second";
        if (c.limited) {
            EXPECT_EQ(p.SLDandaban, c.maxBullet);
        }
    }
}

TEST(PlayerGun, SecondPickupRestartsTheChain) {
    PlayerWorld w;
    w.map->LimitedBullet = true;
    w.map->MaxBullet = 2;
    w.ground(-20, 20);
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    p.Bansung();
    w.seconds(0.75);  // one shot out
    EXPECT_EQ(p.SLDandaban, 1);
    p.SLDandaban = 0;
    // The restart comes at 0.75 s, so the new chain fires at 1.25 and 1.75 s. The check 0.4 s
    // later, at 1.15 s, lies after the old chain's next shot and before the new chain's first, so
    // a count of 0 means that the old chain was stopped.
    p.Bansung();
    w.seconds(0.4);
    EXPECT_EQ(p.SLDandaban, 0) << "the old chain's shot at 1.0 s is gone";
    w.seconds(2.0);
    EXPECT_EQ(p.SLDandaban, 2);
}

TEST(PlayerPickups, CoinsCountUnderTheCoinRuleAndOnlyPlainCoinsVanish) {
    PlayerWorld w;
    w.map->Type = TypeMap::TakeCointoWin;
    w.map->Coin = 2;
    w.ground(-5, 10);
    auto* coin = w.box("Coin", {1, 0.2f}, {1.4f, 0.6f}, "Coin", true);
    auto* keeper = w.box("CoinImmotal", {2.5f, 0.2f}, {2.9f, 0.6f}, "CoinImmotal", true);
    coin->layer = keeper->layer = *eng::layers::fromName("Item");
    // The plain coin is destroyed on pickup, after which its raw pointer must not be used; the Ref
    // tests false instead. The other coin survives, so its raw pointer stays usable.
    eng::Ref<eng::GameObject> coinRef(coin);
    w.seconds(0.5);
    w.press(Key::Right);
    w.seconds(0.45);
    EXPECT_FALSE(coinRef) << "picked up and destroyed";
    EXPECT_EQ(w.map->Coin, 1);
    EXPECT_TRUE(w.gameplay->_isStart);
    w.seconds(0.4);
    // Both kinds of coin lower the same counter, from 2 to 1 to 0.
    EXPECT_EQ(w.map->Coin, 0);
    EXPECT_TRUE(keeper->activeSelf()) << "the permanent coin stays";
    EXPECT_FALSE(w.gameplay->_isStart) << "the last coin wins";
    EXPECT_TRUE(w.ui->PanelWin->activeSelf());
}

TEST(PlayerPipes, StandingOnAPipeSelectsItUntilAnotherIsStoodOn) {
    PlayerWorld w;
    // The pipe is the floor under the spawn point, with its top at y = 0. The ground continues at
    // the same height from its right edge at x = 1, so the player can walk off without falling.
    auto* pipe = w.box("Pipe", {-1, -1}, {1, 0}, "Pipe");
    auto* control = pipe->addComponent<PipeControl>();
    control->Type = PipeTypes::WinPipe;
    w.ground(1, 10);
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    EXPECT_TRUE(w.gameplay->BtnDown->activeSelf());
    EXPECT_EQ(p.CurrentPipe.get(), control);
    w.press(Key::Right);
    w.seconds(1.0);
    w.release(Key::Right);
    ASSERT_GT(w.pos().x, 2);
    EXPECT_FALSE(w.gameplay->BtnDown->activeSelf()) << "stepping off the pipe hides the button";
    EXPECT_EQ(p.CurrentPipe.get(), control) << "never cleared";
    // The down key acts through CurrentPipe, which is still set more than 1 unit away from the
    // pipe, so the WinPipe wins although its button is hidden.
    w.press(Key::Down);
    EXPECT_FALSE(w.gameplay->_isStart);
    EXPECT_TRUE(w.ui->PanelWin->activeSelf());
}

TEST(PlayerFinish, TheFinishAreaShowsTheDownButtonWhileInside) {
    PlayerWorld w;
    w.ground(-5, 10);
    w.box("Finish", {1, 0}, {2, 2}, "Finish", true);
    w.seconds(0.5);
    w.press(Key::Right);
    bool shown = false;
    for (int i = 0; i < 30; ++i) {
        w.frames(1);
        const float x = w.pos().x;
        // The area covers x from 1 to 2, and only positions more than 0.3 inside it are judged,
        // where the body is fully within. One frame with the button shown is enough; a run that
        // never passes through this window leaves `shown` false.
        if (x > 1.3f && x < 1.7f) shown = shown || w.gameplay->BtnDown->activeSelf();
    }
    EXPECT_TRUE(shown);
    w.seconds(0.5);
    EXPECT_GT(w.pos().x, 2.5f);
    EXPECT_FALSE(w.gameplay->BtnDown->activeSelf());
}

TEST(PlayerPlatform, RidesAPlatformAndIsHandedBackToTheLevel) {
    PlayerWorld w;
    w.ground(-5, -0.5f);
    w.ground(3.5f, 10);
    // The deck covers -0.5 to 2.5 and leaves a gap up to the right-hand ground at 3.5. Moving it
    // by 1 later closes that gap, so the player can walk off at floor level.
    auto* deck = w.box("Platform", {-0.5f, -0.5f}, {2.5f, 0}, "MovementPlatform");
    auto* platform = deck->addComponent<MovementPlatform>();
    platform->ChangeSizeCheckGround = true;
    auto* hidden = w.world.createObject("Hidden", &w.level->transform());
    hidden->setActive(false);
    platform->ActiveEnemy = {hidden};
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    EXPECT_EQ(p.transform().parent(), &deck->transform()) << "rides along";
    EXPECT_TRUE(platform->Move);
    EXPECT_TRUE(platform->Spawned);
    EXPECT_TRUE(hidden->activeSelf());
    // ChangeSizeCheckGround raises the player's probe size to 0.2 for the ride, and leaving the
    // deck must bring it back to 0.05, as the last check verifies.
    EXPECT_EQ(p.SizeCheckGround, 0.2f);

    deck->transform().translate({1, 0, 0});
    w.seconds(0.2);
    EXPECT_NEAR(w.pos().x, 1.0f, 0.05f) << "carried by the platform";

    w.press(Key::Right);
    w.seconds(1.0);
    w.release(Key::Right);
    ASSERT_GT(w.pos().x, 3.6f);
    EXPECT_EQ(p.transform().parent(), &w.level->transform());
    EXPECT_FALSE(platform->Move) << "the platform halts without its rider";
    EXPECT_EQ(p.SizeCheckGround, 0.05f);
}

TEST(PlayerPowers, OnlyAPushStraightLeftTakesTheControls) {
    struct Case {
        eng::Vec3 dir;
        bool takesControls;
    };
    // The diagonal row has a leftward part of -0.7 and still leaves the controls alone, so a
    // negative x by itself is not enough.
    for (const Case c : {Case{{-1, 0, 0}, true}, Case{{-0.7f, 0.7f, 0}, false}, Case{{1, 0, 0}, false}}) {
        SCOPED_TRACE("push (" + std::to_string(c.dir.x) + ", " + std::to_string(c.dir.y) + ")");
        PlayerWorld w;
        w.ground(-30, 30);
        w.seconds(0.5);
        PlayerControl& p = *w.player();
        p.Push(c.dir, 6);
        EXPECT_TRUE(p.Pushed);
        EXPECT_EQ(p.Pushleft, c.takesControls);
        // Read before any frame runs, so friction has not acted yet: strength 6 along (-0.7, 0.7)
        // gives vx = -4.2.
        EXPECT_NEAR(w.body()->velocity().x, c.dir.x * 6, 1e-4f) << "impulse on a body of mass 1";
        w.seconds(3.0);
        EXPECT_FALSE(p.Pushed) << "cleared once the body is still";
        const float x0 = w.pos().x;
        w.press(Key::Right);
        w.seconds(0.3);
        // Pushleft outlives Pushed: after the straight-left push the right key still fails to move
        // the player past 0.5, although the body has come to rest, while the other rows run beyond
        // that mark.
        EXPECT_EQ(w.pos().x > x0 + 0.5f, !c.takesControls);
    }
}

TEST(PlayerPowers, TheGiantCrushesWhatItStandsOn) {
    PlayerWorld w;
    // The floor's top is at -1.5, below the ground's bottom at -1, so the giant can reach it only
    // once the ground is gone. Refs are used because both objects are expected to be destroyed
    // while the test still looks at them.
    eng::Ref<eng::GameObject> ground(w.ground(-5, 5));
    eng::Ref<eng::GameObject> floor(w.box("Floor", {-1, -2}, {1, -1.5f}));
    w.seconds(0.5);
    PlayerControl& p = *w.player();
    p.Giant();
    EXPECT_EQ(p.transform().localScale().x, 3.0f);
    EXPECT_EQ(w.body()->mass(), 10.0f);
    w.seconds(0.3);
    EXPECT_FALSE(ground) << "the ground it stood on is gone";
    w.seconds(0.5);
    EXPECT_FALSE(floor) << "and so is the next one it falls onto";
}
