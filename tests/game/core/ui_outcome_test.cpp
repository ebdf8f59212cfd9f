// The lose and win presentation in the real game scene: panels, death count,
// jingles under the two switches, interstitials, rating prompt, analytics.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/progress/game_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

// Any course will do: the outcome rules read only the level's number.
void playLevelNumbered(GameScene& s, int number) {
    s.enterLevel(1);
    s.play().CurrentIDLevel = number;
}

// An unset label gives "(none)", so a lost reference fails the text comparison readably instead of
// being dereferenced.
std::string labelText(const eng::Ref<eng::Label>& l) { return l ? l->text : "(none)"; }

}  // namespace

// The first two fields set the scene up, the last two are what it must then show. A soundCheck of
// 1 means the effects are off.
struct LoseCase {
    int level;
    int soundCheck;
    bool interstitial;
    bool jingle;
};

class UILose : public ::testing::TestWithParam<LoseCase> {};

TEST_P(UILose, OneSecondAfterTheDeathTheLosePanelCountsAndAsksForAnAdAboveLevelOne) {
    const LoseCase c = GetParam();
    GameScene s;
    // The gap between ads is set to 0 and one is loaded before the level starts, so whether an ad
    // appears depends on the level's number and not on timing.
    s.adsReady();
    playLevelNumbered(s, c.level);
    GamePref::SoundCheck(c.soundCheck);
    // Seeds the stored count with 4, so one death must give 5 in the getter, in the store and on
    // the label alike.
    s.store.setInt("DeathCount", 4);
    const std::string trackBefore = s.musicClip();
    ASSERT_TRUE(trackBefore == "music_level_a" || trackBefore == "music_level_b") << trackBefore;

    s.player()->Lose();
    // At 60 frames a second this is 54 frames, and the 0.2 s below adds 12. The panel must open
    // between frame 54 and frame 66 after the death.
    s.seconds(0.9);
    EXPECT_FALSE(s.shown("Canvas/PanelLose")) << "the death image plays first";
    EXPECT_EQ(s.play().DeathCount(), 4);
    s.seconds(0.2);

    EXPECT_TRUE(s.shown("Canvas/PanelLose"));
    EXPECT_FALSE(s.shown("Canvas/PanelWin"));
    EXPECT_EQ(s.play().DeathCount(), 5);
    EXPECT_EQ(s.store.getInt("DeathCount", 0), 5);
    EXPECT_EQ(labelText(s.play().LabelDeathCount), "5");
    EXPECT_EQ(s.musicClip(), c.jingle ? "lose" : trackBefore);
    s.frames(2);
    EXPECT_EQ(s.interstitials(), c.interstitial ? 1 : 0);
}

// Level 1 gets no ad. Level 2 runs with effects on and off, which shows that the switch decides
// the jingle but leaves the ad alone.
INSTANTIATE_TEST_SUITE_P(Levels, UILose,
                         ::testing::Values(LoseCase{1, 0, false, true}, LoseCase{2, 0, true, true},
                                           LoseCase{2, 1, true, false}, LoseCase{12, 1, true, false}),
                         [](const auto& info) {
                             // Level 2 occurs twice, so the switch has to be part of the name:
                             // test names within a suite must be unique.
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.soundCheck ? "SoundOff" : "SoundOn");
                         });

struct WinCase {
    int level;
    int rated;
    bool ratingPrompt;
    const char* event;
};

class UIWin : public ::testing::TestWithParam<WinCase> {};

TEST_P(UIWin, WinWithEffectsOffStillPlaysTheJingleAndBooksTheLevel) {
    const WinCase c = GetParam();
    GameScene s;
    s.adsReady();
    playLevelNumbered(s, c.level);
    // Effects are off in each case here, so hearing "win" below shows that the switch does not
    // reach this jingle.
    GamePref::SoundCheck(1);
    s.store.setInt("rated", c.rated);
    s.player()->Win();

    EXPECT_EQ(s.world.time().timeScale(), 0.0f);
    EXPECT_TRUE(s.shown("Canvas/PanelWin"));
    EXPECT_FALSE(s.shown("Canvas/PanelLose"));
    // Stops the test here on failure, because the next line dereferences the play record of "win".
    ASSERT_EQ(s.musicClip(), "win") << "the jingle ignores the effects switch";
    EXPECT_TRUE(s.audio().lastPlayOf("win")->playing());
    EXPECT_EQ(labelText(s.play().LabelKeyCollect), "x2");
    EXPECT_EQ(GamePref::_instance->KeyCount(), 2);
    EXPECT_EQ(s.shown("Canvas/PanelWin/PanelRateNokey"), c.ratingPrompt);
    EXPECT_FALSE(s.shown("Canvas/PanelrateToReward"));
    s.frames(2);
    EXPECT_EQ(s.interstitials(), 1) << "every win asks, level 1 included";
    // The win has set the time scale to 0, but this still advances the clock and runs frames,
    // which gives the event time to reach the file.
    s.seconds(1);
    EXPECT_NE(s.events().find(c.event), std::string::npos) << s.events();

}

// The prompt needs both a level above the first and no earlier rating: level 1 unrated and level
// 12 rated stay without it. Event names pad the number to three digits, so 2 becomes "002".
INSTANTIATE_TEST_SUITE_P(Levels, UIWin,
                         ::testing::Values(WinCase{1, 0, false, "Completed_Level_001"},
                                           WinCase{2, 0, true, "Completed_Level_002"},
                                           WinCase{12, 1, false, "Completed_Level_012"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + (info.param.rated ? "Rated" : "");
                         });

TEST(UIWinMusicOff, TheJingleChangesTheTrackSilentlyUnderTheMusicSwitch) {
    GameScene s;
    GamePref::MusicCheck(1);
    s.frames(1);
    // Applies the changed switch to the music source before the level starts. The jingle is then
    // still recorded as played, but muted.
    Music::_instance->CheckOnOffMusic();
    playLevelNumbered(s, 3);
    s.player()->Win();
    ASSERT_EQ(s.musicClip(), "win");
    EXPECT_TRUE(s.audio().lastPlayOf("win")->muted);
}

TEST(UIWinReplay, ReplayFromTheFrozenWinPanelPlaysOnAndASecondWinBooksNothing) {
    GameScene s;
    playLevelNumbered(s, 1);
    // Held as a Ref rather than a plain pointer, so that it turns false once the replay has
    // destroyed this player.
    eng::Ref<PlayerControl> first = s.player();
    first->Win();
    ASSERT_EQ(s.world.time().timeScale(), 0.0f);
    s.tap("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
    EXPECT_EQ(s.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(s.shown("Canvas/PanelWin"));
    EXPECT_TRUE(s.play()._isStart);
    s.frames(5);
    ASSERT_NE(s.player(), nullptr);
    EXPECT_FALSE(first) << "the old level is gone";

    // Level 1 was already booked by the first win, so the label shows 0 and the total stays at 2
    // rather than reaching 4.
    s.player()->Win();
    EXPECT_TRUE(s.shown("Canvas/PanelWin"));
    EXPECT_EQ(labelText(s.play().LabelKeyCollect), "0");
    EXPECT_EQ(GamePref::_instance->KeyCount(), 2);
}

// The run animation goes on under a held button after the death; its steps
// must not be heard behind the lose jingle. An invisible, live character is.
TEST(UILoseFootsteps, ADeadCharacterMakesNoFootstepsAnInvisibleOneDoes) {
    GameScene s;
    s.enterLevel(1);
    PlayerControl& p = *s.player();
    // Counts the plays recorded so far on the player's own source. Each comparison adds 0 or 1,
    // and the total never resets, so later checks compare it with an earlier count.
    auto footsteps = [&] {
        int n = 0;
        for (const eng::AudioPlay* play : s.audio().playsOf(*p._audio))
            n += play->clip == "footstep1" || play->clip == "footstep2";
        return n;
    };
    p.PlayerInvisible();
    ASSERT_TRUE(s.uiSystem().route("Canvas/PanelIngame/BtnRight", eng::ButtonAction::Down));
    s.seconds(0.8);
    const int whileInvisible = footsteps();
    EXPECT_GE(whileInvisible, 3) << "one step every 0.2 s of running";
    p.Lose();
    // The button is still held. At one step every 0.2 s, about four more would be counted if death
    // did not silence them.
    s.seconds(0.9);
    EXPECT_EQ(p.anim->current(0), "Run") << "the hidden character still runs under the held button";
    EXPECT_EQ(footsteps(), whileInvisible);
}
