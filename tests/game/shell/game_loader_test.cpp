/*
 * Checks the loading label for a set of progress values, and the rule that a second loader start
 * in one world removes its whole object while the first stays current and persistent.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "game/shell/game_loader.h"
#include "game/shell/game_loader_start.h"

TEST(GameLoader, PercentLabel) {
    // The label is already full from 0.9 on, while 0.89 still reads 89%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "加载中 ... 0%"},    {0.125f, "加载中 ... 12%"},  // the half goes to the even neighbour
        {0.375f, "加载中 ... 38%"}, {0.5f, "加载中 ... 50%"},   {0.89f, "加载中 ... 89%"},
        {0.9f, "加载中 ... 100%"},  {0.95f, "加载中 ... 100%"}, {1.0f, "加载中 ... 100%"},
    };
    for (auto& [progress, text] : cases) EXPECT_EQ(GameLoader::PercentText(progress), text) << progress;
}

TEST(GameLoaderStart, ASecondFirstSceneDestroysItselfAndTheFirstKeepsBooting) {
    eng::VirtualClock clock;
    eng::World world(clock);
    eng::GameObject& first = *world.createObject("Boot");
    first.addComponent<GameLoaderStart>();
    world.runFrame(1.0 / 60);
    // Held by Ref because the object is expected to die: the handle can still be asked afterwards
    // whether it exists.
    eng::Ref<eng::GameObject> second(world.createObject("Boot again"));
    second->addComponent<GameLoaderStart>();
    world.runFrame(1.0 / 60);
    world.runFrame(1.0 / 60);
    EXPECT_FALSE(second) << "the second object is gone";
    EXPECT_EQ(GameLoaderStart::instance.get(), first.getComponent<GameLoaderStart>());
    EXPECT_TRUE(first.persistent());
}
