// The settings switches and the rating prompt in the real game scene: faces
// that follow the store, effects and music obeying them at once and after a
// restart, stars and button groups, the rating answers and their rewards.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/link_handler.h"
#include "game/progress/game_pref.h"
#include "game/services/velko_bridge.h"
#include "game/shell/panelrate.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const std::string kSetting = "Canvas/PanelMainmenu/PanelSetting";
const std::string kSoundOn = kSetting + "/Dialog/SoundRow/OnSound";
const std::string kSoundOff = kSetting + "/Dialog/SoundRow/Offsound";
const std::string kMusicOn = kSetting + "/Dialog/MusicRow/OnMusic";
const std::string kMusicOff = kSetting + "/Dialog/MusicRow/OffMusic";

// Counts each play recorded on the one Sound source, finished ones included. Music has its own
// source and never enters the number, so tests can compare counts around a tap.
size_t soundPlays(const GameScene& s) { return s.audio().playsOf(*Sound::_instance->_audio).size(); }

void openSettings(GameScene& s) { s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting"); }

}  // namespace

TEST(PanelSetting, OffFaceOnOpeningOneTapTurnsEffectsOnWithoutAButtonSound) {
    GameScene s;
    // The stored switches are inverted: 1 means off and 0 means on, for effects and music alike.
    GamePref::SoundCheck(1);
    s.frames(1);
    openSettings(s);
    EXPECT_TRUE(s.shown(kSoundOff));
    EXPECT_FALSE(s.shown(kSoundOn));
    EXPECT_TRUE(s.shown(kMusicOn)) << "music is still on";
    EXPECT_EQ(soundPlays(s), 0u) << "the settings button is silent while effects are off";

    s.tap(kSoundOff);
    EXPECT_EQ(GamePref::SoundCheck(), 0);
    EXPECT_TRUE(s.shown(kSoundOn));
    EXPECT_FALSE(s.shown(kSoundOff));
    EXPECT_EQ(soundPlays(s), 0u) << "the switch itself plays nothing";
    // Leaving by the back button doubles as the proof that effects are on: it is the first tap
    // since the switch that should sound, so the count goes from 0 to 1.
    s.tap(kSetting + "/Dialog/BtnBack");
    ASSERT_EQ(soundPlays(s), 1u) << "effects play again";
    EXPECT_EQ(s.audio().lastPlay(*Sound::_instance->_audio)->clip, "button_out");

    // Back on and off again: the faces follow each tap, and reopening reads the store.
    openSettings(s);
    s.tap(kSoundOn);
    EXPECT_EQ(GamePref::SoundCheck(), 1);
    EXPECT_TRUE(s.shown(kSoundOff));
    // The store changes while the settings are closed, so no tap can have updated the faces. Only
    // reading the store again on opening can show the on face.
    s.ui().SetActiveUI("PanelMain1");
    GamePref::SoundCheck(0);
    s.ui().SetActiveUI("PanelSetting");
    EXPECT_TRUE(s.shown(kSoundOn)) << "faces are read again whenever the panel opens";
}

TEST(PanelSetting, MusicSwitchMutesTheCurrentTrackAtOnceAndUnmutesTheSamePlay) {
    GameScene s;
    s.frames(30);
    const eng::AudioSource& music = *Music::_instance->_audio;
    // The play's record is kept by address. Finding the same record after muting and unmuting
    // shows that the track went on, where an equal clip name could also come from a restart.
    const eng::AudioPlay* menuTrack = s.audio().lastPlay(music);
    ASSERT_NE(menuTrack, nullptr);
    ASSERT_TRUE(menuTrack->playing());
    const size_t plays = s.audio().playsOf(music).size();

    openSettings(s);
    s.tap(kMusicOn);
    EXPECT_EQ(GamePref::MusicCheck(), 1);
    EXPECT_TRUE(s.shown(kMusicOff));
    EXPECT_TRUE(music.mute()) << "muted in the same tap, not at the next track";
    // Time passes while muted, so the unmute has to find a track that kept running in silence.
    s.frames(30);
    s.tap(kMusicOff);
    EXPECT_EQ(GamePref::MusicCheck(), 0);
    EXPECT_TRUE(s.shown(kMusicOn));
    EXPECT_FALSE(music.mute());
    EXPECT_EQ(s.audio().playsOf(music).size(), plays) << "the track was never restarted";
    EXPECT_EQ(s.audio().lastPlay(music), menuTrack);
    EXPECT_TRUE(menuTrack->playing());
    EXPECT_FALSE(menuTrack->muted);
}

TEST(PanelSetting, SwitchesSurviveARestartOverTheSameStoreFolder) {
    // Declared before both scenes so that the folder outlives them. The inner block destroys the
    // first scene before the second one opens the same files, as a restart would.
    UIDataDir folder;
    {
        GameScene s;
        ASSERT_TRUE(s.store.open(folder.path()));
        s.frames(1);
        openSettings(s);
        s.tap(kSoundOn);
        s.tap(kMusicOn);
    }
    GameScene s;
    // The first frame has not run yet: nothing has read the switches.
    ASSERT_TRUE(s.store.open(folder.path()));
    s.frames(1);
    EXPECT_TRUE(Music::_instance->_audio->mute()) << "muted from the first frame";
    // This tap would play a button sound if effects were on, so the zero count below tests the
    // stored switch and not just an idle source.
    openSettings(s);
    EXPECT_EQ(soundPlays(s), 0u);
    EXPECT_TRUE(s.shown(kSoundOff));
    EXPECT_TRUE(s.shown(kMusicOff));
    EXPECT_FALSE(s.shown(kSoundOn) || s.shown(kMusicOn));
}

namespace {

// Boots the game scene and brings up one of the two rating prompts. The plain one lies under
// PanelWin, so that panel has to be active before the prompt can be seen; the rewarded one hangs
// directly under the canvas.
struct RatePrompt {
    GameScene s;
    std::string path;

    explicit RatePrompt(bool reward) : path(reward ? "Canvas/PanelrateToReward" : "Canvas/PanelWin/PanelRateNokey") {
        s.frames(1);
        s.ui().SetActivePanel("PanelWin");
        s.ui().ShowPanelrate(reward);
        s.frames(1);
    }
    std::string star(int n) const { return path + "/Card/Stars/Star" + std::to_string(n); }
    // Gives only how many of the five stars are lit, not which ones; litInOrder checks the
    // positions.
    int lit() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += s.shown(star(i) + "/Lit") ? 1 : 0;
        return n;
    }
    // Uses the count as the bound: with stars 1 and 3 lit the count is 2, star 2 is dark, and the
    // answer is false. With none lit the loop does not run and the answer is true.
    bool litInOrder() const {
        for (int i = 1; i <= lit(); ++i)
            if (!s.shown(star(i) + "/Lit")) return false;
        return true;
    }
    bool normalGroup() const { return s.shown(path + "/Card/GroupNormalbutton"); }
    bool blurGroup() const { return s.shown(path + "/Card/GroupBlurbutton"); }
    const std::vector<std::string>& opened() const { return s.world.system<eng::LinkHandler>()->opened(); }
};

}  // namespace

TEST(Panelrate, StarsLightUpToTheTappedOneAndPickTheButtonGroup) {
    for (bool reward : {false, true}) {
        SCOPED_TRACE(reward ? "with reward" : "without reward");
        RatePrompt p(reward);
        EXPECT_EQ(p.lit(), 0);
        EXPECT_TRUE(p.blurGroup()) << "an unrated prompt can always be declined";
        EXPECT_FALSE(p.normalGroup());
        // In this order, so a lower rating after a higher one must also turn stars off.
        for (int stars : {3, 4, 5, 1, 4, 2}) {
            // One prompt takes all six taps, so going from 5 to 1 must turn four stars off and
            // bring the blur group back. The groups change over between 3 and 4 stars.
            SCOPED_TRACE(stars);
            p.s.tap(p.star(stars));
            EXPECT_EQ(p.lit(), stars);
            EXPECT_TRUE(p.litInOrder());
            EXPECT_EQ(p.normalGroup(), stars >= 4);
            EXPECT_EQ(p.blurGroup(), stars < 4);
        }
    }
}

TEST(Panelrate, SetactivePanelShowsTheGroupByExactName) {
    RatePrompt p(false);
    Panelrate& panel = *p.s.at(p.path).getComponent<Panelrate>();
    panel.SetactivePanel("GroupNormalbutton");
    EXPECT_TRUE(p.normalGroup());
    EXPECT_FALSE(p.blurGroup());
    // A name that differs only in case matches neither group, and both end up hidden: the call
    // also turns off the group that was showing, it does not just ignore an unknown name.
    panel.SetactivePanel("groupblurbutton");
    EXPECT_FALSE(p.normalGroup() || p.blurGroup());
}

// One way to answer the prompt: which prompt, the stars tapped first, the button's path below
// Card, the keys it should add, and whether it counts as rating, which writes the stored mark and
// opens the link.
struct RateAnswer {
    bool reward;
    int stars;
    const char* button;
    int keysGained;
    bool rates;
};

class PanelrateAnswer : public ::testing::TestWithParam<RateAnswer> {};

TEST_P(PanelrateAnswer, EachAnswerClosesThePromptAndResetsTheCount) {
    const RateAnswer c = GetParam();
    RatePrompt p(c.reward);
    // Both start values are nonzero on purpose. From 5 keys a gain can be told from an overwrite,
    // and a count of 7 makes the reset to 0 visible.
    GamePref::_instance->KeyCount(5);
    p.s.ui().LevelplayCount = 7;
    p.s.tap(p.star(c.stars));
    // Taken after the star tap, so the difference of one belongs to the answer button alone.
    const size_t soundsBefore = soundPlays(p.s);
    p.s.tap(p.path + "/Card/" + c.button);

    EXPECT_FALSE(p.s.shown(p.path));
    EXPECT_EQ(p.s.ui().LevelplayCount, 0);
    EXPECT_EQ(GamePref::_instance->KeyCount(), 5 + c.keysGained);
    // Read from the store as well as through GamePref, so a gain that was never written down would
    // fail.
    EXPECT_EQ(p.s.store.getInt("KeyCount"), 5 + c.keysGained);
    EXPECT_EQ(soundPlays(p.s), soundsBefore + 1);
    if (c.rates) {
        EXPECT_EQ(p.s.store.getInt("rated"), 1);
        // Must stop the test here on failure, since the next lines index the first entry.
        ASSERT_EQ(p.opened().size(), 1u);
        EXPECT_EQ(p.opened()[0], VelkoBridge::instance->url);
        EXPECT_EQ(p.opened()[0], "market://details?id=io.trapline.game");
    } else {
        // Tests that the key is absent, not its value: even a written 0 would fail.
        EXPECT_FALSE(p.s.store.hasKey("rated")) << "declining leaves the key as it was";
        EXPECT_TRUE(p.opened().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PanelrateAnswer,
                         ::testing::Values(RateAnswer{true, 5, "GroupNormalbutton/BtnRate", Panelrate::kRateReward, true},
                                           RateAnswer{false, 4, "GroupNormalbutton/BtnRate", 0, true},
                                           RateAnswer{true, 2, "GroupBlurbutton/BtnLater", 0, false},
                                           RateAnswer{false, 3, "GroupBlurbutton/BtnLater", 0, false}),
                         [](const auto& info) {
                             // Builds names such as RateRewarded and NoRatePlain. GoogleTest needs
                             // them to be unique, so a further row with the same pair of flags
                             // would need something more in its name.
                             return std::string(info.param.rates ? "Rate" : "NoRate") +
                                    (info.param.reward ? "Rewarded" : "Plain");
                         });

TEST(Panelrate, OnceRatedWinsNoLongerOfferThePrompt) {
    GameScene s;
    const std::string prompt = "Canvas/PanelWin/PanelRateNokey";
    // Any course will do: the prompt reads only the level's number.
    s.enterLevel(1);
    s.play().CurrentIDLevel = 2;
    s.player()->Win();
    ASSERT_TRUE(s.shown(prompt));
    s.tap(prompt + "/Card/Stars/Star3");
    s.tap(prompt + "/Card/GroupBlurbutton/BtnLater");
    EXPECT_FALSE(s.shown(prompt));

    // The next wins, straight through the panels' owner.
    s.ui().Win();
    ASSERT_TRUE(s.shown(prompt)) << "declined: asked again";
    s.tap(prompt + "/Card/Stars/Star5");
    s.tap(prompt + "/Card/GroupNormalbutton/BtnRate");
    EXPECT_EQ(s.store.getInt("rated"), 1);
    EXPECT_FALSE(s.shown(prompt));

    s.ui().Win();
    // The win panel itself must be up; otherwise the prompt below it would be hidden for the wrong
    // reason and the last check would prove nothing.
    EXPECT_TRUE(s.shown("Canvas/PanelWin"));
    EXPECT_FALSE(s.shown(prompt));
}
