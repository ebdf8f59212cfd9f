// A block that slides away when run into from the left and bounces the player off its top.
#include <gtest/gtest.h>

#include "game/elements/move_ground_control.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

TEST(MoveGroundControl, TheTopBouncesTheLeftSideStartsTheSlideTheRightSideNothing) {
    struct Case {
        const char* name;
        eng::Vec2 spawn;
        eng::Key key;
        bool slides, bounced;
    };
    // The block: 1 unit square centred at (0, 0.5) on the floor.
    const Case cases[] = {
        {"landed on", {0, 2.05f}, eng::Key::Space, false, true},
        {"run into from the left", {-2, 0.05f}, eng::Key::Right, true, false},
        {"run into from the right", {2, 0.05f}, eng::Key::Left, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w(c.spawn);
        w.ground(-10, 10);
        auto* block = test::movingBox(w, "Block", {0, 0.5f}, {1, 1});
        // Off the probes' layers, so the player runs into it instead of stopping at it as at a wall.
        block->layer = *eng::layers::fromName("Item");
        auto* m = block->addComponent<MoveGroundControl>();
        m->DirMove = {1, 0, 0};
        m->speed = 2;
        float highest = 0;
        w.seconds(0.3);
        if (c.key != eng::Key::Space) w.input->queueKey(c.key, true);
        for (int i = 0; i < 60; ++i) {
            w.frames(1);
            highest = std::max(highest, w.body()->velocity().y);
        }
        EXPECT_EQ(m->Move, c.slides);
        if (c.slides) EXPECT_GT(block->transform().position().x, 0.5f) << "slides along DirMove for good";
        else EXPECT_NEAR(block->transform().position().x, 0.0f, 1e-4f);
        EXPECT_EQ(highest > 4.0f, c.bounced) << "the bounce gives BouncyPlayer";
    }
}
