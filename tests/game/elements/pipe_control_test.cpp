// Pipes: what pressing down does on each kind, and the swinging pipe.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "game/elements/pipe_control.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// Puts the pipe's top face at y 0, under the spot where the player lands. Dir points straight up
// and Force is 12, so a pipe that launches gives a speed the test can tell from rest.
eng::GameObject* pipe(PlayerWorld& w, PipeTypes type) {
    auto* o = w.box("Pipe", {-1, -1}, {1, 0}, "Pipe");
    auto* p = o->addComponent<PipeControl>();
    p->Type = type;
    p->Dir = {0, 1, 0};
    p->Force = 12;
    return o;
}

}  // namespace

TEST(PipeControl, PressingDownOnEachKind) {
    struct Case {
        PipeTypes type;
        const char* name;
    };
    for (const Case c : {Case{PipeTypes::WelcomeToHell, "hell"}, Case{PipeTypes::PushPipe, "push"},
                         Case{PipeTypes::WinPipe, "win"}, Case{PipeTypes::ShowTrapPipe, "trap"},
                         Case{PipeTypes::Xoayngang, "swing"}}) {
        SCOPED_TRACE(c.name);
        // A fresh world for each kind, because a press can stop time, end the run or launch the
        // player, and that must not leak into the next case.
        PlayerWorld w;
        auto* p = pipe(w, c.type);
        auto* trap = w.box("Trap", {3, 0}, {4, 1}, "Trap");
        trap->setActive(false);
        // Every kind gets a trap, not just ShowTrapPipe, so the last check also proves that the
        // other kinds leave it hidden.
        p->getComponent<PipeControl>()->Trap = trap;
        w.seconds(0.6);
        ASSERT_TRUE(w.gameplay->BtnDown->activeSelf()) << "the down button shows on a pipe";
        ASSERT_EQ(w.player()->CurrentPipe.get(), p->getComponent<PipeControl>());
        w.press(eng::Key::Down);
        w.frames(1);
        // Each check compares two booleans, so it works both ways: the named kinds must show the
        // effect and the rest must not. Only the hell and win pipes clear _isStart.
        EXPECT_EQ(w.gameplay->_isStart, c.type == PipeTypes::PushPipe || c.type == PipeTypes::ShowTrapPipe ||
                                            c.type == PipeTypes::Xoayngang);
        EXPECT_EQ(w.world.time().timeScale() == 0.0f, c.type == PipeTypes::WinPipe);
        EXPECT_EQ(w.player()->ImageDie->activeSelf(), c.type == PipeTypes::WelcomeToHell);
        // Force 12 straight up gives about 12. The limit of 10 leaves room for a step of gravity
        // after the launch.
        EXPECT_EQ(w.body()->velocity().y > 10, c.type == PipeTypes::PushPipe);
        EXPECT_EQ(trap->activeSelf(), c.type == PipeTypes::ShowTrapPipe);
    }
}

TEST(PipeControl, ASwingingPipeSwingsAsideOnTheFirstTouchOnly) {
    PlayerWorld w;
    auto* p = pipe(w, PipeTypes::Xoayngang);
    auto* swing = p->addComponent<eng::TweenRotation>();
    swing->from = 0;
    swing->to = 90;
    swing->duration = 0.3f;
    swing->ignoreTimeScale = false;
    // Left off so that only the pipe's first touch can start it; otherwise it would turn the pipe
    // before anyone lands.
    swing->setEnabled(false);
    w.seconds(0.6);  // landed: the first touch
    EXPECT_TRUE(p->getComponent<PipeControl>()->actived);
    w.seconds(0.6);
    EXPECT_NEAR(p->transform().rotation(), 90.0f, 1e-3f);
    // A second touch does not swing it again.
    p->transform().setRotation(0);
    // Lifting the player half a unit breaks the contact, so the fall makes a new one. The rotation
    // was put back to 0 first, so a replayed swing would end at 90 and fail the check.
    w.player()->transform().setPosition({0, 0.5f, 0});
    w.seconds(0.6);
    EXPECT_NEAR(p->transform().rotation(), 0.0f, 1e-3f);
}
