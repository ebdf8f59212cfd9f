// The slower play speed in the real game scene: chosen on the settings page,
// set wherever play resumes, slowing play and the camera's glide, but neither
// the panels' real-time waits nor the ad gap and the pacing countdown.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/core/camera_follow.h"
#include "game/progress/assist_pref.h"
#include "game/progress/play_clock.h"
#include "game/services/ads_controller.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const std::string kSpeedRow = "Canvas/PanelMainmenu/PanelSetting/Dialog/SpeedRow";

std::string speedCaption(GameScene& s) { return s.at(kSpeedRow + "/Choice/Value").getComponent<eng::Label>()->text; }

// Runs right for `frames` frames from the start of level 1; the distance covered.
float runRight(GameScene& s, int frames) {
    const float x0 = s.player()->transform().position().x;
    s.input->queueKey(eng::Key::Right, true);
    s.frames(frames);
    s.input->queueKey(eng::Key::Right, false);
    s.frames(1);
    return s.player()->transform().position().x - x0;
}

float timeScale(const GameScene& s) { return s.world.time().timeScale(); }

}  // namespace

TEST(AssistSpeed, TheSettingsRowStepsThroughTheSpeedsAndKeepsTheChoice) {
    GameScene s;
    s.frames(1);
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting");
    EXPECT_EQ(speedCaption(s), "100 %") << "full speed until chosen";
    for (const char* expected : {"80 %", "60 %", "100 %", "80 %"}) {
        s.tap(kSpeedRow + "/Choice");
        EXPECT_EQ(speedCaption(s), expected);
    }
    EXPECT_EQ(AssistPref::Speed(), 80);
    EXPECT_EQ(s.store.getInt("Assist_Speed", 0), 80);
    // A value the page never writes plays at full speed and shows so.
    s.store.setInt("Assist_Speed", 55);
    s.ui().SetActiveUI("PanelMain1");
    s.ui().SetActiveUI("PanelSetting");
    EXPECT_EQ(speedCaption(s), "100 %");
    EXPECT_EQ(AssistPref::playTimeScale(), 1.0f);
}

TEST(AssistSpeed, PlaySlowsToTheChosenSpeedAndEveryReturnToPlayKeepsIt) {
    float fullRun = 0;
    {
        GameScene full;  // one scene at a time: the singletons are the game's own
        full.enterLevel(1);
        full.seconds(1);  // the spawn hop has landed
        EXPECT_EQ(timeScale(full), 1.0f);
        fullRun = runRight(full, 40);
    }

    GameScene s;
    AssistPref::Speed(60);
    s.frames(1);
    EXPECT_EQ(timeScale(s), 1.0f) << "the menu runs at full speed";
    s.enterLevel(1);
    EXPECT_FLOAT_EQ(timeScale(s), 0.6f);
    s.seconds(1);
    EXPECT_NEAR(runRight(s, 40), 0.6f * fullRun, 0.02f);

    s.ui().BtnPause();  // pauses, or runs away; either way Resume comes back to the chosen speed
    s.ui().Resume();
    EXPECT_FLOAT_EQ(timeScale(s), 0.6f);
    s.player()->Win();
    EXPECT_EQ(timeScale(s), 0.0f) << "a win still freezes the level";
    s.play().Replay();
    EXPECT_FLOAT_EQ(timeScale(s), 0.6f);
    s.play().BtnHome();
    EXPECT_EQ(timeScale(s), 1.0f);
}

TEST(AssistSpeed, AWinUnderTheAidIsTheSameWin) {
    GameScene s;
    AssistPref::Speed(80);
    s.enterLevel(2);
    s.player()->Win();
    s.frames(2);
    EXPECT_EQ(s.store.getString("LevelPass"), "0-2");
    EXPECT_EQ(s.store.getInt("KeyCount"), 2);
    EXPECT_NE(s.events().find("Completed_Level_002"), std::string::npos);
}

TEST(AssistSpeed, DelaysInGameTimeStretchButThePanelsRealTimeWaitsDoNot) {
    GameScene s;
    AssistPref::Speed(60);
    s.enterLevel(1);
    // The death image plays a second of game time: 1 / 0.6 s on the clock.
    s.player()->Lose();
    s.seconds(1.55);
    EXPECT_FALSE(s.shown("Canvas/PanelLose"));
    s.seconds(0.15);
    EXPECT_TRUE(s.shown("Canvas/PanelLose"));

    // The revive's fades wait in real time: 1.3 s from the tap to the uncovered level.
    s.play().DelayRevive();
    int frames = 0;
    s.frames(1);
    while (s.at("Canvas/FlashScene").activeSelf() && frames < 300) {
        s.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 78, 2);
    EXPECT_FLOAT_EQ(timeScale(s), 0.6f);
}

TEST(AssistSpeed, TheAdGapAndThePacingCountdownCountPlayAtFullSpeed) {
    GameScene s;
    s.adsReady();
    IronSourceBridge::TimeShowAds(1000);
    AssistPref::Speed(60);
    s.enterLevel(2);
    ASSERT_TRUE(s.ui().PanelIngame->activeSelf());
    // The scene's own controller, counting since the level came up.
    auto* pacing = s.at("Canvas/PanelIngame/AdsPacing").getComponent<Ferrant::AdsController>();
    ASSERT_NE(pacing, nullptr);
    s.frames(1);
    pacing->ContinueCountTime();
    const float interval = Ferrant::AdsController::TimeRange();

    // Frozen time counts for neither.
    s.world.time().setTimeScale(0);
    s.seconds(5);
    EXPECT_FLOAT_EQ(Ferrant::AdsController::TimeRange(), interval);
    s.world.time().setTimeScale(AssistPref::playTimeScale());

    // Ten seconds of slowed play count ten, though the game advanced six.
    const float gameBefore = s.world.time().time();
    s.seconds(10);
    EXPECT_NEAR(s.world.time().time() - gameBefore, 6.0f, 0.05f);
    EXPECT_NEAR(interval - Ferrant::AdsController::TimeRange(), 10.0f, 0.05f);

    // The gap counts the same clock: due now, though less game time has passed.
    const float played = PlayClock::now(s.world);
    EXPECT_GT(played - s.world.time().time(), 3.95f);
    IronSourceBridge::TimeShowAds(played - 0.5f);
    ASSERT_LT(s.world.time().time(), IronSourceBridge::TimeShowAds());
    s.player()->Win();
    s.frames(2);
    EXPECT_EQ(s.interstitials(), 1);
}

TEST(AssistSpeed, TheCameraGlidesAtTheSlowedPace) {
    for (int percent : {100, 60}) {
        SCOPED_TRACE(percent);
        GameScene s;
        AssistPref::Speed(percent);
        s.frames(1);
        CameraFollow& cam = *CameraFollow::_instance;
        eng::GameObject* target = s.world.createObject("Target");
        target->transform().setPosition({10, 5, 0});
        cam.transform().setPosition({0, 0, -10});
        // Switch mode: the camera steps toward Pos2 once a frame.
        cam.SetParameter(false, false, false, target, 0, 0, 0, 0, true, {}, {20, 0, -10}, {}, {}, 0, 0, false, 0, 0,
                         0, 0);
        s.frames(10);
        EXPECT_NEAR(cam.transform().position().x, 10 * 0.2f * static_cast<float>(percent) / 100, 1e-4);
    }
}
