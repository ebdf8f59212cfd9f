// Sprite states by name, frames at their rate on game time, shown on the
// object's sprite renderer.
#include <gtest/gtest.h>

#include "engine/anim/sprite_animator.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/anim/anim_test_util.h"

namespace {

struct Belt : ::testing::Test {
    test::AnimWorld w;
    bool installed = (eng::installRenderer(w.world), true);  // the sprite assets
    eng::GameObject* o = w.world.createObject("belt");
    eng::SpriteRenderer* renderer = o->addComponent<eng::SpriteRenderer>();
    eng::SpriteAnimator* anim = [this] {
        auto* a = o->addComponent<eng::SpriteAnimator>();
        a->states = {{"Xuoi", {"conveyor_1", "conveyor_2", "conveyor_3", "conveyor_4"}, 8, true},
                     {"Nguoc", {"conveyor_4", "conveyor_3", "conveyor_2", "conveyor_1"}, 8, true},
                     {"Once", {"coin_turn1", "coin_turn2"}, 8, false}};
        return a;
    }();
    std::string shown() const { return renderer->sprite ? renderer->sprite->name : ""; }
};

}  // namespace

TEST_F(Belt, PlaysFramesAtTheirRateAndLoops) {
    anim->play("Xuoi");
    EXPECT_EQ(shown(), "conveyor_1");  // the first frame at once
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {  // 8 fps in 1/8 s frames: one frame each, wrapping after four
        w.frames(1);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (test::Lines{"conveyor_2", "conveyor_3", "conveyor_4", "conveyor_1", "conveyor_2"}));
    EXPECT_EQ(anim->currentState(), "Xuoi");
    EXPECT_EQ(anim->currentFrame(), "conveyor_2");
}

TEST_F(Belt, PlayingTheSameStateGoesOnAndAnotherRestarts) {
    anim->play("Nguoc");
    w.frames(2);
    anim->play("Nguoc");
    EXPECT_EQ(anim->frameIndex(), 2);
    anim->play("Once");
    EXPECT_EQ(shown(), "coin_turn1");
    w.frames(5);
    EXPECT_EQ(shown(), "coin_turn2");  // a non-looping state holds its last frame
    anim->play("Sideways");            // unknown: logged, nothing changes
    EXPECT_EQ(anim->currentState(), "Once");
}

TEST_F(Belt, GameTimeDrivesItAndTheStateNamedInDataStartsAtCreation) {
    w.world.time().setTimeScale(0);
    anim->play("Xuoi");
    w.frames(4);
    EXPECT_EQ(shown(), "conveyor_1");

    anim->state = "Nguoc";  // authored: a copy starts in it
    auto* copy = w.world.instantiate(*o);
    EXPECT_EQ(copy->getComponent<eng::SpriteAnimator>()->currentFrame(), "conveyor_4");
    EXPECT_EQ(copy->getComponent<eng::SpriteRenderer>()->sprite->name, "conveyor_4");
}
