// A ground that runs with the player while it holds right.
#include <gtest/gtest.h>

#include "game/elements/ground_movewith_player.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

TEST(GroundMovewithPlayer, KeepsItsDistanceToThePlayersLeftUpToMaxX) {
    struct Case {
        const char* name;
        float playerX;  // where the player stands on the 4-wide ground centred at 0
        float groundAfterStep;  // ground x minus player x right after the player runs
    };
    // Standing left of the centre, the ground jumps to the mirror position.
    for (const Case c : {Case{"left of the centre", -1.0f, -1.0f}, Case{"right of the centre", 1.0f, -1.0f}}) {
        SCOPED_TRACE(c.name);
        PlayerWorld w({c.playerX, 0.05f});
        auto* g = test::movingBox(w, "Runner", {0, -0.5f}, {4, 1});
        auto* run = g->addComponent<GroundMovewithPlayer>();
        run->MaxX = 3;
        w.seconds(0.6);
        ASSERT_TRUE(run->CheckOnMove);
        EXPECT_NEAR(run->SpaceX, 1.0f, 1e-3f);
        w.press(eng::Key::Right);
        EXPECT_NEAR(g->transform().position().x - w.pos().x, c.groundAfterStep, 0.01f);
        w.seconds(1.5);
        EXPECT_GE(g->transform().position().x, 3.0f) << "ran along up to MaxX";
        EXPECT_LT(g->transform().position().x, 3.1f);
        EXPECT_GT(w.pos().x, 5.5f) << "and the player ran on";
    }
}
