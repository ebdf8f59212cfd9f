// The left-handed layout in the real game scene: the thumb buttons stand
// mirrored, a finger on each of them does what that button always did, and the
// arrow keys are untouched.
#include <gtest/gtest.h>

#include "game/progress/assist_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const std::string kIngame = "Canvas/PanelIngame/";

eng::Vec2 placeOf(GameScene& s, const std::string& button) {
    const eng::Vec3 p = s.at(kIngame + button).transform().position();
    return {p.x, p.y};
}

// A finger down on the screen at `ui` for `frames` frames, then lifted.
void press(GameScene& s, eng::Vec2 ui, int frames) {
    s.input->queuePointer({7, eng::PointerPhase::Down, ui});
    s.frames(frames);
    s.input->queuePointer({7, eng::PointerPhase::Up, ui});
    s.frames(1);
}

// The live player, settled on the ground of level 1.
PlayerControl& settledPlayer(GameScene& s) {
    s.frames(1);
    s.tap("HiddenStarterPanel/panelStarter/BtnStart");  // the start-up overlay takes every touch until then
    s.enterLevel(1);
    s.seconds(1);
    return *s.player();
}

}  // namespace

TEST(LeftHanded, ButtonsStandMirroredAndTheMovePairKeepsItsOrder) {
    eng::Vec2 right_handed[4];
    const char* names[] = {"BtnLeft", "BtnRight", "BtnJump", "BtnDown"};
    {
        GameScene s;
        s.enterLevel(1);
        for (int i = 0; i < 4; ++i) right_handed[i] = placeOf(s, names[i]);
    }
    GameScene s;
    s.frames(1);
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting");
    s.tap("Canvas/PanelMainmenu/PanelSetting/Dialog/HandRow/Off");
    EXPECT_TRUE(AssistPref::isOn(AssistOption::LeftHanded));
    EXPECT_TRUE(s.shown("Canvas/PanelMainmenu/PanelSetting/Dialog/HandRow/On"));
    s.enterLevel(1);
    s.play().BtnDown->setActive(true);
    s.frames(1);
    // The jump and down buttons take the moves' corner and the moves the jump's.
    EXPECT_NEAR(placeOf(s, "BtnJump").x, -right_handed[2].x, 0.01f);
    EXPECT_NEAR(placeOf(s, "BtnDown").x, -right_handed[3].x, 0.01f);
    EXPECT_NEAR(placeOf(s, "BtnLeft").x, -right_handed[1].x, 0.01f);
    EXPECT_NEAR(placeOf(s, "BtnRight").x, -right_handed[0].x, 0.01f);
    EXPECT_LT(placeOf(s, "BtnJump").x, 0);
    EXPECT_GT(placeOf(s, "BtnLeft").x, 0);
    EXPECT_LT(placeOf(s, "BtnLeft").x, placeOf(s, "BtnRight").x);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(placeOf(s, names[i]).y, right_handed[i].y, 0.01f) << names[i];

    // Switched back, the buttons return at once.
    AssistPref::set(AssistOption::LeftHanded, false);
    s.frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(placeOf(s, names[i]).x, right_handed[i].x, 0.01f) << names[i];
}

TEST(LeftHanded, AFingerOnEachMirroredButtonDoesThatButtonsJob) {
    GameScene s;
    AssistPref::set(AssistOption::LeftHanded, true);
    PlayerControl& p = settledPlayer(s);

    ASSERT_LT(placeOf(s, "BtnJump").x, 0);
    press(s, placeOf(s, "BtnJump"), 1);
    EXPECT_TRUE(p.jumping) << "the button at the bottom left jumps";
    s.seconds(1.5);
    ASSERT_FALSE(p.jumping);

    float x = p.transform().position().x;
    press(s, placeOf(s, "BtnRight"), 20);
    EXPECT_GT(p.transform().position().x, x + 0.3f) << "the right-hand button of the pair runs right";
    EXPECT_EQ(p.anim->skeletonScaleX, 1.0f);
    x = p.transform().position().x;
    press(s, placeOf(s, "BtnLeft"), 20);
    EXPECT_LT(p.transform().position().x, x - 0.3f) << "and its left-hand one runs left";
    EXPECT_FALSE(p.MoveLeft || p.MoveRight) << "lifting the finger releases the button";

    // The arrow keys are not mirrored.
    x = p.transform().position().x;
    s.input->queueKey(eng::Key::Right, true);
    s.frames(20);
    s.input->queueKey(eng::Key::Right, false);
    s.frames(1);
    EXPECT_GT(p.transform().position().x, x + 0.3f);
}
