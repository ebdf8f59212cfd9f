// A switch that takes away a needed ground, once, and gives it back on call.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "game/elements/congtac.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

TEST(Congtac, PressedTwiceActsOnceAndInteractivetrueBringsTheGroundBack) {
    PlayerWorld w({0, 0.35f});  // lands on the switch
    w.ground(-10, 10);
    auto* bridge = w.box("Bridge", {4, -1}, {6, 0});
    auto* button = w.box("Switch", {-0.5f, 0}, {0.5f, 0.3f});
    auto* press = button->addComponent<eng::TweenPosition>();
    press->from = {0, 0.15f, 0};
    press->to = {0, 0.05f, 0};
    press->duration = 0.1f;
    press->ignoreTimeScale = false;
    press->setEnabled(false);
    auto* s = button->addComponent<Congtac>();
    s->HiddenNeedGround = bridge;
    w.seconds(0.6);
    ASSERT_TRUE(s->canInteractive);
    EXPECT_FALSE(bridge->activeSelf());
    EXPECT_NEAR(button->transform().position().y, 0.05f, 1e-4f) << "pressed";
    // Brought back, a second press changes nothing.
    s->Interactivetrue();
    EXPECT_TRUE(bridge->activeSelf());
    w.press(eng::Key::Up);
    w.seconds(1.0);
    EXPECT_TRUE(bridge->activeSelf());
}
