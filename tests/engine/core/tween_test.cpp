// Tweens: direction, delay, reset, finishing bindings, time scale.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/tintable.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {

// Serves as the tint that an alpha tween changes and as the receiver of a finish binding, counting
// how often Done is called.
class Swatch : public eng::Component, public eng::Tintable {
    TRAPLINE_COMPONENT(Swatch)
public:
    eng::Color c;
    int finished = 0;
    eng::Color tint() const override { return c; }
    void setTint(eng::Color v) override { c = v; }
    void Done() { ++finished; }
};
TRAPLINE_REGISTER(Swatch) { t.method("Done", &Swatch::Done); }

struct Fixture {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::GameObject* o = world.createObject("o");
    // One frame is 0.1 s. The clock is not advanced here, so the tweens move by the time handed to
    // runFrame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(0.1);
    }
    // Adds a tween from x = 0 to x = 10, so with a duration of 1 s each frame moves it by 1.
    eng::TweenPosition* position(float duration) {
        auto* t = o->addComponent<eng::TweenPosition>();
        // Switched off at once, so that only a play call in the test can start it.
        t->setEnabled(false);
        t->from = {0, 0, 0};
        t->to = {10, 0, 0};
        t->duration = duration;
        return t;
    }
};

}  // namespace

TEST(Tween, ForwardReachesTheEndThenStops) {
    Fixture f;
    auto* t = f.position(1.0f);
    t->playForward();
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 0) << "applied at once";
    f.frames(5);
    EXPECT_NEAR(f.o->transform().localPosition().x, 5, 1e-3);
    // 11 frames make 1.1 s, one more than needed, so rounding in the sum of 0.1 s steps cannot
    // leave the tween short of its end.
    f.frames(6);
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 10);
    EXPECT_FALSE(t->enabled()) << "a finished tween disables itself";
}

TEST(Tween, ReverseAndResetToBeginning) {
    Fixture f;
    auto* t = f.position(1.0f);
    t->playForward();
    f.frames(11);
    t->playReverse();
    f.frames(3);
    // Runs back from 10 by 1 a frame: 7 after three frames.
    EXPECT_NEAR(f.o->transform().localPosition().x, 7, 1e-3);
    // Play forward then reset: plays from the start.
    t->playForward();
    // Without the reset the tween would go on from 7; with it, two frames lead to 2.
    t->resetToBeginning();
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 0);
    EXPECT_TRUE(t->enabled());
    f.frames(2);
    EXPECT_NEAR(f.o->transform().localPosition().x, 2, 1e-3);
}

TEST(Tween, ResetDoesNotStartAStoppedTween) {
    Fixture f;
    auto* t = f.position(1.0f);
    // The reset applies the start value but leaves the enabled flag alone, so the three frames
    // move nothing.
    t->resetToBeginning();
    f.frames(3);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 0);
}

TEST(Tween, ZeroDurationAndAlreadyAtTheEnd) {
    Fixture f;
    auto* sw = f.o->addComponent<Swatch>();
    auto* t = f.position(0.0f);
    // Binds Done by name on the tweened object, where Swatch sits beside the tween.
    t->onFinished.push_back({eng::Ref<eng::GameObject>(f.o), "", "Done", {}});
    t->playForward();
    // With no duration the end value and the finish call both come inside playForward, before any
    // frame.
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 10);
    EXPECT_EQ(sw->finished, 1);

    t->duration = 1.0f;
    t->playForward();  // factor is already 1: finishes on its next update without moving
    EXPECT_EQ(sw->finished, 1);
    f.frames(1);
    EXPECT_EQ(sw->finished, 2);
    EXPECT_FLOAT_EQ(f.o->transform().localPosition().x, 10);
}

TEST(Tween, RealTimeByDefaultGameTimeWhenAsked) {
    for (bool ignore : {true, false}) {
        Fixture f;
        auto* t = f.position(1.0f);
        t->ignoreTimeScale = ignore;
        f.world.time().setTimeScale(0);
        t->playForward();
        f.frames(5);
        // At time scale 0 a tween that ignores the scale still covers 5 frames of 0.1 s; the other
        // stays at 0.
        EXPECT_NEAR(f.o->transform().localPosition().x, ignore ? 5 : 0, 1e-3) << "ignoreTimeScale=" << ignore;
    }
}

TEST(Tween, DelayPingPongAndAlphaOnChildren) {
    Fixture f;
    // The tint sits on a child while the tween is on its parent, so the alpha has to reach down
    // the hierarchy.
    auto* child = f.world.createObject("child", &f.o->transform())->addComponent<Swatch>();
    auto* a = f.o->addComponent<eng::TweenAlpha>();
    a->setEnabled(false);
    a->from = 1;
    a->to = 0;
    a->duration = 1;
    a->delay = 0.5f;
    a->style = eng::Tween::Style::PingPong;
    a->playForward();
    f.frames(5);
    EXPECT_FLOAT_EQ(child->c.a, 1) << "still in its delay";
    f.frames(10);
    // 15 frames are 1.5 s: 0.5 s of delay and the full 1 s from alpha 1 to 0.
    EXPECT_NEAR(child->c.a, 0, 1e-3);
    f.frames(5);
    EXPECT_NEAR(child->c.a, 0.5, 1e-3) << "ping-pong comes back";
    // Ping-pong has no end, so unlike a tween that plays once it stays enabled.
    EXPECT_TRUE(a->enabled());
}
