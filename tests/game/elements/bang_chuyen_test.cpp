// The conveyor carries what rests on it the way its animation shows, and stays put.
#include <gtest/gtest.h>

#include "engine/anim/sprite_animator.h"
#include "game/elements/bang_chuyen.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Lands a player on a belt for each direction and checks the animation state, the distance carried
// and that the belt itself has not moved.
TEST(BangChuyen, CarriesThePlayerBothWaysAndShowsWhichWay) {
    struct Case {
        int direction;
        const char* state;
        float sign;  // where it carries along x
    };
    // The sign flips: direction -1 carries towards positive x, and 1 towards negative x.
    for (const Case c : {Case{-1, "Xuoi", 1}, Case{1, "Nguoc", -1}}) {
        SCOPED_TRACE(c.state);
        PlayerWorld w;
        auto* belt = w.world.createObject("Belt", &w.level->transform());
        belt->setActive(false);
        belt->layer = *eng::layers::fromName("Ground");
        belt->transform().setPosition({0, -0.25f, 0});
        belt->addComponent<eng::Body>()->setBodyType(eng::BodyType::Kinematic);
        belt->addComponent<eng::BoxCollider>()->setSize({8, 0.5f});
        auto* animator = belt->addComponent<eng::SpriteAnimator>();
        // Both states use the same two pictures in opposite order, so the state's name is what
        // tells them apart.
        animator->states = {{"Xuoi", {"conveyor_1", "conveyor_2"}}, {"Nguoc", {"conveyor_2", "conveyor_1"}}};
        auto* b = belt->addComponent<BangChuyen>();
        b->direction = c.direction;
        b->speed = 2;
        belt->setActive(true);
        EXPECT_EQ(animator->currentState(), c.state);
        w.seconds(0.6);  // landed on the belt
        // Measured after landing, so the fall does not count. Speed 2 for one second then gives 2
        // units, within 0.2.
        const float x0 = w.pos().x;
        w.seconds(1.0);
        EXPECT_NEAR(w.pos().x - x0, c.sign * 2.0f, 0.2f) << "carried at the belt's speed";
        EXPECT_NEAR(belt->transform().position().x, 0.0f, 1e-4f) << "the belt itself stays";
    }
}
