// Grounds that appear and vanish: the timed chain and the standing countdown.
#include <gtest/gtest.h>

#include "game/elements/show_hide_ground.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

TEST(ShowHideGroundChain, EachGroundShowsTheNextAndVanishesInTurn) {
    // The player stands on its own strip, away from the chain, so time alone drives the grounds
    // and no standing countdown can mix in.
    PlayerWorld w({-8, 0.05f});
    w.ground(-10, -6);
    auto* a = w.box("A", {0, -1}, {1, 0});
    auto* b = w.box("B", {2, -1}, {3, 0});
    auto* b2 = w.box("B2", {2, 1}, {3, 2});
    auto* c = w.box("C", {4, -1}, {5, 0});
    // Values are set before a ground is first active, as level data sets them.
    for (auto* o : {a, b, b2, c}) o->setActive(false);
    // Both times run one after the other: a ground shown at 0 s shows its successors at 0.5 s and
    // vanishes at 1.0 s. Ground b, shown at 0.5 s, shows c at 1.0 s and is gone at 1.5 s.
    auto chain = [](eng::GameObject* o, eng::GameObject* next, eng::GameObject* next2) {
        auto* g = o->addComponent<ShowHideGround>();
        g->NextGround = next;
        g->NextGround2 = next2;
        g->TimeShowHide = 0.5f;
        g->TimeToHide = 0.5f;
    };
    chain(a, b, b2);
    chain(b, c, nullptr);
    // The last ground has nothing to show but still vanishes, at 2.0 s. b2 never gets the
    // component, so once shown it stays for good.
    chain(c, nullptr, nullptr);
    a->setActive(true);
    struct Step {
        double at;
        bool a, b, b2, c;
    };
    // Shown at 0.5 s a step, each gone half a second after showing the next.
    const Step steps[] = {{0.45, true, false, false, false}, {0.55, true, true, true, false},
                          {1.05, false, true, true, true}, {1.55, false, false, true, true},
                          {2.05, false, false, true, false}};
    double t = 0;
    for (const Step& s : steps) {
        // The step times are absolute, so only the difference from the last one is run. Each
        // sample lies 0.05 s from a change, which keeps frame rounding from deciding the result.
        w.seconds(s.at - t);
        t = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(a->activeSelf(), s.a);
        EXPECT_EQ(b->activeSelf(), s.b);
        EXPECT_EQ(b2->activeSelf(), s.b2);
        EXPECT_EQ(c->activeSelf(), s.c);
    }
}

TEST(ShowHideGroundStanding, NextShowsAt0Point4AndThisVanishesAt0Point8OfStanding) {
    for (bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly ? "leaves after 0.5 s" : "stays");
        PlayerWorld w({0, 0.05f});
        auto* here = w.box("Here", {-1, -1}, {1, 0});
        // Joins the tested ground at x -1, so the player can walk off to the left.
        w.ground(-10, -1);  // where it steps off to
        auto* next = w.box("Next", {3, -1}, {4, 0});
        next->setActive(false);
        here->setActive(false);
        auto* g = here->addComponent<ShowHideGround>();
        g->CoundownTimeWhenTriggerPlayer = true;
        g->InitTimeAlive = 1;
        g->TimeShowHide = 100;  // the timed chain never gets this far
        g->NextGround = next;
        here->setActive(true);
        // Runs until the landing is noticed, so the times below count from the start of standing
        // and not from the spawn. The cap of 120 frames makes a missed landing fail instead of
        // hanging.
        int frames = 0;
        while (!g->triggerWithPlayer && frames++ < 120) w.frames(1);
        ASSERT_TRUE(g->triggerWithPlayer) << "landed";
        if (leaveEarly) {
            w.seconds(0.42);
            EXPECT_TRUE(next->activeSelf());
            w.press(eng::Key::Left);  // off its edge within 0.3 s
            w.seconds(0.3);
            w.release(eng::Key::Left);
            EXPECT_FALSE(g->triggerWithPlayer);
            // Only 0.72 s have passed since the landing, so the ground would still be here even
            // with the count running. TimeAlive back at InitTimeAlive is what proves the restart.
            EXPECT_FLOAT_EQ(g->TimeAlive, 1.0f) << "the count starts again";
            EXPECT_TRUE(here->activeSelf());
            EXPECT_TRUE(next->activeSelf()) << "the next ground stays";
            continue;
        }
        // The four samples fall at 0.35, 0.45, 0.75 and 0.85 s of standing, one on each side of
        // the 0.4 s and the 0.8 s mark.
        w.seconds(0.35);
        EXPECT_FALSE(next->activeSelf());
        w.seconds(0.1);
        EXPECT_TRUE(next->activeSelf());
        w.seconds(0.3);
        EXPECT_TRUE(here->activeSelf());
        w.seconds(0.1);
        EXPECT_FALSE(here->activeSelf());
    }
}
