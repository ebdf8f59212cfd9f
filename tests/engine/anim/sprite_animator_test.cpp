// Sprite states by name, frames at their rate on game time, shown through
// whatever on the object takes a sprite by name.
#include <gtest/gtest.h>

#include "engine/anim/sprite_animator.h"
#include "tests/engine/anim/anim_test_util.h"

namespace {

// Stands in the renderer's place: the animator only needs a "SetSprite" method.
class SpriteProbe : public eng::Component {
    TRAPLINE_COMPONENT(SpriteProbe)
public:
    std::vector<std::string> shown;
    SpriteProbe() = default;
    SpriteProbe(const SpriteProbe& o) : Component(o) {}  // a copy has shown nothing yet
    void setSprite(const std::string& s) { shown.push_back(s); }
};
TRAPLINE_REGISTER(SpriteProbe) { t.method("SetSprite", &SpriteProbe::setSprite); }

struct Belt : ::testing::Test {
    test::AnimWorld w;
    eng::GameObject* o = w.world.createObject("belt");
    SpriteProbe* probe = o->addComponent<SpriteProbe>();
    eng::SpriteAnimator* anim = [this] {
        auto* a = o->addComponent<eng::SpriteAnimator>();
        a->states = {{"Xuoi", {"conveyor_1", "conveyor_2", "conveyor_3", "conveyor_4"}, 8, true},
                     {"Nguoc", {"conveyor_4", "conveyor_3", "conveyor_2", "conveyor_1"}, 8, true},
                     {"Once", {"a", "b"}, 8, false}};
        return a;
    }();
};

}  // namespace

TEST_F(Belt, PlaysFramesAtTheirRateAndLoops) {
    anim->play("Xuoi");
    EXPECT_EQ(probe->shown, (test::Lines{"conveyor_1"}));  // the first frame at once
    w.frames(5);  // 8 fps in 1/8 s frames: one frame each, wrapping after four
    EXPECT_EQ(probe->shown, (test::Lines{"conveyor_1", "conveyor_2", "conveyor_3", "conveyor_4", "conveyor_1", "conveyor_2"}));
    EXPECT_EQ(anim->currentState(), "Xuoi");
    EXPECT_EQ(anim->currentFrame(), "conveyor_2");
}

TEST_F(Belt, PlayingTheSameStateGoesOnAndAnotherRestarts) {
    anim->play("Nguoc");
    w.frames(2);
    anim->play("Nguoc");
    EXPECT_EQ(anim->frameIndex(), 2);
    anim->play("Once");
    EXPECT_EQ(anim->currentFrame(), "a");
    w.frames(5);
    EXPECT_EQ(anim->currentFrame(), "b");  // a non-looping state holds its last frame
    anim->play("Sideways");                // unknown: logged, nothing changes
    EXPECT_EQ(anim->currentState(), "Once");
}

TEST_F(Belt, GameTimeDrivesItAndTheStateNamedInDataStartsAtCreation) {
    w.world.time().setTimeScale(0);
    anim->play("Xuoi");
    w.frames(4);
    EXPECT_EQ(anim->currentFrame(), "conveyor_1");

    auto* copy = w.world.instantiate(*o);  // "state" is authored: the copy starts in it
    copy->getComponent<eng::SpriteAnimator>()->state = "Nguoc";
    auto* again = w.world.instantiate(*copy);
    EXPECT_EQ(again->getComponent<eng::SpriteAnimator>()->currentFrame(), "conveyor_4");
    EXPECT_EQ(again->getComponent<SpriteProbe>()->shown, (test::Lines{"conveyor_4"}));
}
