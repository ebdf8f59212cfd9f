// Moving platforms: the round trip and its options at the far end, the ride
// across turns and across the platform's end, and the bomb platforms' timers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/anim/skeleton_animation.h"
#include "engine/data/loader.h"
#include "engine/render/text_mesh.h"
#include "game/elements/movement_platform.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// A platform 2 wide whose top is at y 0 when at a waypoint of y -0.25, with
// waypoints at x 0 and x 4 (or as given).
struct PlatformLevel {
    PlayerWorld w;
    eng::GameObject* deck = nullptr;
    MovementPlatform* p = nullptr;

    explicit PlatformLevel(std::vector<eng::Vec3> waypoints = {{0, -0.25f, 0}, {4, -0.25f, 0}}, eng::Vec2 spawn = {0, 0.05f})
        : w(spawn) {
        deck = test::movingBox(w, "Platform", {0, -0.25f}, {2, 0.5f}, "MovementPlatform");
        p = deck->addComponent<MovementPlatform>();
        p->speed = 2;
        for (size_t i = 0; i < waypoints.size(); ++i)
            p->PosMove.push_back(test::node(w, "P" + std::to_string(i), waypoints[i]));
    }
    float x() const { return deck->transform().position().x; }
};

}  // namespace

TEST(MovementPlatformPath, RoundTripWithEachFarEndOption) {
    // No rider: the platform is started by hand and never stopped. It needs 2 s
    // for the trip out at speed 2; the far end's options decide the rest.
    struct Case {
        const char* name;
        void (*set)(MovementPlatform&);
        // Expected x at these times (s); nullopt: the platform is gone.
        std::vector<std::pair<double, std::optional<float>>> at;
    };
    const Case cases[] = {
        {"plain", [](MovementPlatform&) {}, {{1.0, 2.0f}, {3.0, 2.0f}, {4.5, 1.0f}, {7.0, 2.0f}}},
        {"khongbackup stays at the far end", [](MovementPlatform& p) { p.khongbackup = true; },
         {{1.0, 2.0f}, {3.0, 4.0f}, {6.0, 4.0f}}},
        {"BackWithMadspeed keeps speed2 on every later trip", [](MovementPlatform& p) {
             p.BackWithMadspeed = true;
             p.speed2 = 4;
         },
         {{1.0, 2.0f}, {2.5, 2.0f}, {3.5, 2.0f}, {4.5, 2.0f}}},
        {"delay1ti pauses a second at the far end", [](MovementPlatform& p) { p.delay1ti = true; },
         {{2.5, 4.0f}, {3.5, 3.0f}, {5.0, 0.0f}}},
        {"destroy1ti breaks a second after arrival", [](MovementPlatform& p) { p.destroy1ti = true; },
         {{2.9, 4.0f}, {3.1, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player waits far away on its own ground.
        PlatformLevel l({{0, -0.25f, 0}, {4, -0.25f, 0}}, {-20, 0.05f});
        l.w.ground(-22, -18);
        c.set(*l.p);
        l.p->Move = true;
        eng::Ref<eng::GameObject> deck(l.deck);
        double t = 0;
        for (auto [when, x] : c.at) {
            l.w.frames(static_cast<int>(std::lround((when - t) * 60)));
            t = when;
            SCOPED_TRACE("at " + std::to_string(when) + " s");
            if (!x) {
                EXPECT_FALSE(deck) << "destroyed";
                continue;
            }
            ASSERT_TRUE(deck);
            // Each turn holds the platform for a frame.
            EXPECT_NEAR(l.x(), *x, 0.25f);
        }
    }
}

TEST(MovementPlatformPath, ThreeWaypointsGoOutAndBackThroughTheMiddle) {
    PlatformLevel l({{0, -0.25f, 0}, {2, -0.25f, 0}, {2, 1.75f, 0}}, {-20, 0.05f});
    l.w.ground(-22, -18);
    l.p->Move = true;
    l.w.seconds(1.5);  // along x, then up
    EXPECT_NEAR(l.deck->transform().position().y, 0.75f, 0.05f);
    l.w.seconds(1.5);  // at the top at 2 s, back down to the middle at 3 s
    EXPECT_NEAR(l.deck->transform().position().x, 2.0f, 0.01f);
    EXPECT_NEAR(l.deck->transform().position().y, -0.25f, 0.05f);
    l.w.seconds(1.0);
    EXPECT_NEAR(l.x(), 0.0f, 0.05f);
}

TEST(MovementPlatformRide, TheRiderKeepsItsPlaceAcrossTurnsFor10Seconds) {
    // Along, up, and back down and along again: turns both ways on both axes.
    PlatformLevel l({{0, -0.25f, 0}, {3, -0.25f, 0}, {3, 1.75f, 0}});
    l.w.seconds(0.6);  // the spawn hop lands on the deck, which starts
    PlayerControl& player = *l.w.player();
    ASSERT_EQ(player.transform().parent(), &l.deck->transform());
    ASSERT_TRUE(l.p->Move);
    const eng::Vec3 offset0 = player.transform().position() - l.deck->transform().position();
    float drift = 0;
    bool turned = false;
    for (int i = 0; i < 600; ++i) {
        l.w.frames(1);
        const eng::Vec3 offset = player.transform().position() - l.deck->transform().position();
        drift = std::max(drift, (offset - offset0).length());
        turned = turned || l.p->Daochieu;
        ASSERT_EQ(player.transform().parent(), &l.deck->transform()) << "frame " << i;
    }
    EXPECT_TRUE(turned);
    EXPECT_LE(drift, 0.01f);
}

TEST(MovementPlatformRide, SteppingOffHaltsItUnlessItIsACloud) {
    for (bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud" : "plain");
        PlatformLevel l({{0, -0.25f, 0}, {-4, -0.25f, 0}});
        l.p->_isCloud = cloud;
        l.p->speed = 0.5f;  // slow enough to step off its edge onto the ground beside it
        l.w.ground(1, 10);
        l.w.seconds(0.6);
        l.w.press(eng::Key::Right);  // the deck goes left, the player right onto the ground
        l.w.seconds(0.6);
        l.w.release(eng::Key::Right);
        ASSERT_GT(l.w.pos().x, 1.2f);
        EXPECT_EQ(l.w.player()->transform().parent(), &l.w.level->transform());
        const float x = l.x();
        l.w.seconds(0.5);
        EXPECT_EQ(l.p->Move, cloud);
        EXPECT_EQ(l.x() < x - 0.2f, cloud) << "a cloud goes on without its rider";
    }
}

TEST(MovementPlatformLifetime, CountdownShowsOneDecimalRunsOnlyWhileRiddenAndHandsTheRiderBack) {
    PlatformLevel l({{0, -0.25f, 0}, {0, -0.25f, 0}});
    l.w.ground(-5, 5, -3);  // below, where the rider lands
    auto* label = l.w.world.createObject("Timer", &l.deck->transform());
    l.p->Text = label->addComponent<eng::TextMesh>();
    l.p->AutoDestroyPlatform = true;
    l.p->TimeAlive = 1.5f;
    // The spawn hop keeps the player in the air at first: the count waits.
    l.w.frames(1);
    EXPECT_EQ(l.p->Text->text, "1.5");
    EXPECT_FALSE(l.p->Move);
    l.w.seconds(0.6);
    ASSERT_TRUE(l.p->Move);
    const float alive = l.p->TimeAlive;
    EXPECT_GT(alive, 1.0f) << "counted only while ridden";
    l.w.seconds(alive - 0.2);
    EXPECT_NEAR(l.p->TimeAlive, 0.2f, 0.02f);
    EXPECT_EQ(l.p->Text->text, "0.2");
    l.w.seconds(0.4);  // expired 0.2 s ago; no animation, so it still shows the time below 0
    eng::Ref<eng::GameObject> deck(l.deck);
    ASSERT_TRUE(deck);
    EXPECT_EQ(l.p->Text->text, "-0.2");
    EXPECT_EQ(l.w.player()->transform().parent(), &l.w.level->transform()) << "handed back while it expires";
    l.w.seconds(0.4);
    EXPECT_FALSE(deck) << "gone 0.5 s after 0";
    ASSERT_NE(l.w.player(), nullptr) << "the rider survives";
    l.w.seconds(1.0);
    EXPECT_NEAR(l.w.pos().y, -3.0f, 0.05f) << "and lands on the ground below";
}

TEST(MovementPlatformLifetime, ABombPlatformExplodesWithItsAnimation) {
    PlatformLevel l({{0, -0.25f, 0}, {0, -0.25f, 0}}, {-20, 0.05f});
    l.w.ground(-22, -18);
    auto* anim = l.deck->addComponent<eng::SkeletonAnimation>();
    anim->skeleton = l.w.world.assets().get<eng::SkeletonData>("bomb_platform");
    auto* label = l.w.world.createObject("Timer", &l.deck->transform());
    l.p->Text = label->addComponent<eng::TextMesh>();
    l.p->AutoDestroyPlatform = true;
    l.p->haveAnimator = true;
    l.p->TimeAlive = 0.5f;
    l.p->Move = true;
    eng::Ref<eng::GameObject> deck(l.deck);
    l.w.seconds(0.55);
    ASSERT_TRUE(deck);
    EXPECT_EQ(anim->current(0), "Bom no");
    EXPECT_FALSE(l.deck->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(label->activeSelf());
    l.w.seconds(0.5);
    EXPECT_FALSE(deck);
}

TEST(MovementPlatformLifetime, CountUpVanishesAtTenWithTheRiderHandedBack) {
    PlatformLevel l;
    l.w.ground(-5, 5, -3);
    l.p->AutoDestroyPlatformPlus = true;
    l.p->_isCloud = true;
    eng::Ref<eng::GameObject> deck(l.deck);
    l.w.seconds(0.6);
    ASSERT_TRUE(l.p->Move);
    const float shown = l.p->TimeAlive;
    l.w.seconds(9.8 - shown);
    ASSERT_TRUE(deck);
    EXPECT_EQ(l.w.player()->transform().parent(), &l.deck->transform());
    l.w.seconds(0.4);
    EXPECT_FALSE(deck);
    ASSERT_NE(l.w.player(), nullptr);
    EXPECT_EQ(l.w.player()->transform().parent(), &l.w.level->transform());
}

TEST(MovementPlatformRide, ADelayedPlatformStartsLateAndOnlyOnce) {
    PlatformLevel l;
    l.p->delay1TiroimoiMove = true;
    l.p->TimeDelay = 1.0f;
    l.w.seconds(0.6);  // landed at about 0.4 s
    EXPECT_FALSE(l.p->Move);
    EXPECT_NEAR(l.x(), 0.0f, 1e-4f);
    l.w.seconds(1.0);
    EXPECT_TRUE(l.p->Move);
    EXPECT_GT(l.x(), 0.2f);
}
