// The level pieces' templates load and come up in a running level.
#include <gtest/gtest.h>

#include "engine/data/loader.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Loads each named template by name, copies it into one running level and then steps that level
// for a second, so the pieces run together rather than in separate worlds. The player stands 20
// units to the left, which makes a game still running the sign that no piece reached out to it.
TEST(ElementTemplates, EachLoadsAndRunsAFewFramesInALevel) {
    PlayerWorld w({-20, 0.05f});
    w.ground(-30, 30);
    eng::Loader loader(w.world);
    for (const char* name : {"MovementPlatform", "BombPlatform", "Spring", "Pipe", "PipeSwing", "DeathChest", "Tripwire",
                             "Conveyor", "Rock", "Piston", "LoopBall", "Overhead", "RunningGround", "BalanceBar",
                             "SlidingBlock", "TrapBlock", "ShowHideGround", "HideSeekBlock", "Switch", "CoinTrap"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<eng::Prefab> t;
        ASSERT_NO_THROW(t = loader.loadTemplate(name));
        ASSERT_TRUE(t);
        w.world.instantiate(*t, {0, 3, 0}, 0, &w.level->transform());
    }
    w.seconds(1.0);
    EXPECT_TRUE(w.gameplay->_isStart) << "nothing reached the player far away";
}
