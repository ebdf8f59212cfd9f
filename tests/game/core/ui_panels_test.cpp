// The game scene's panels and buttons: it loads, the three panel sets switch
// by exact name, the scene's buttons reach their handlers, the pause button
// runs away, the developer keys hide the controls, the privacy form.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

// Drives the main menu, the in-game controls and the pause button of the loaded scene through
// their real button paths, then checks which objects are visible. Buttons are tapped or held
// through the UI system and keys are queued on the input, with frames run in between so that
// handlers can act. The order of this table matters: the tests name the expected page by index, 0
// for the main page, 1 for settings, 2 for the shop and 3 for level select.
const char* const kPages[] = {"Canvas/PanelMainmenu/PanelMain1", "Canvas/PanelMainmenu/PanelSetting",
                              "Canvas/PanelMainmenu/PanelShopkey", "Canvas/PanelMainmenu/PanelSelectLevel"};

// Collects the visible pages in table order. Comparing the result with a list of one therefore
// checks two things at once: that page is open and the other three are closed.
std::vector<std::string> shownPages(const GameScene& s) {
    std::vector<std::string> out;
    for (const char* p : kPages)
        if (s.shown(p)) out.push_back(p);
    return out;
}

}  // namespace

TEST(UIScene, GameSceneLoadsIntoTheMainMenuWithEverySingletonAndReference) {
    // Cleared before the scene is built, so the lines read below come from its loading and first
    // ten frames.
    eng::log::clearRecent();
    GameScene s;
    s.frames(10);
    // Leaving off the first letter matches both "Error" and "error".
    for (const auto& line : eng::log::recent()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;

    GameUI& ui = s.ui();
    for (const auto* ref : {&ui.PanelLose, &ui.PanelWin, &ui.PanelMainmenu, &ui.PanelIngame, &ui.PanelMain1,
                            &ui.PanelSetting, &ui.PanelShopkey, &ui.PanelSelectLevel, &ui.PanelPause,
                            &ui.PanelrateToReward, &ui.PanelRateNokey, &ui.btnGDPR, &ui.ButtonPause})
        EXPECT_TRUE(*ref);
    ASSERT_EQ(ui.Pos.size(), 3u);
    EXPECT_EQ(ui.ButtonIngame.size(), 4u);
    EXPECT_TRUE(s.play().FlashScene && s.play().ParentLevel && s.play().BtnDown && s.play().LabelDeathCount &&
                s.play().LabelKeyCollect);
    EXPECT_GE(s.play().PrefabsMap.size(), 1u);
    EXPECT_TRUE(Control::_instance && Music::_instance && Sound::_instance);

    EXPECT_TRUE(s.shown("Canvas/PanelMainmenu"));
    // Visibility here means active in the hierarchy, so a page under a hidden parent would count
    // as closed.
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[0]});
    for (const char* hidden : {"Canvas/PanelIngame", "Canvas/PanelLose", "Canvas/PanelWin", "Canvas/PanelPause",
                               "Canvas/FlashScene", "Canvas/PanelMainmenu/PanelMain1/btnGDPR"})
        EXPECT_FALSE(s.shown(hidden)) << hidden;
    EXPECT_EQ(s.musicClip(), "music_menu");
    EXPECT_TRUE(Music::_instance->_audio->isPlaying());
}

TEST(UIScene, PanelSetsSwitchByExactNameAndAnUnknownNameClearsTheSet) {
    GameScene s;
    s.frames(1);
    GameUI& ui = s.ui();
    ui.SetActiveUI("PanelShopkey");
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[2]});
    ui.SetActiveUI("panelshopkey");
    EXPECT_TRUE(shownPages(s).empty()) << "names compare exactly";

    // Three calls switch three separate sets: SetActiveUI the menu pages, SetActivePanelUI the
    // menu against the in-game panel, and SetActivePanel win against lose. Opening the in-game
    // panel here hides the menu, while the win and lose calls below leave it open.
    ui.SetActivePanelUI("PanelIngame");
    EXPECT_TRUE(s.shown("Canvas/PanelIngame"));
    EXPECT_FALSE(s.shown("Canvas/PanelMainmenu"));
    ui.SetActivePanel("PanelWin");
    EXPECT_TRUE(s.shown("Canvas/PanelWin"));
    ui.SetActivePanel("PanelLose");
    EXPECT_TRUE(s.shown("Canvas/PanelLose"));
    EXPECT_FALSE(s.shown("Canvas/PanelWin"));
    ui.SetActivePanel("");
    EXPECT_FALSE(s.shown("Canvas/PanelLose"));
    EXPECT_TRUE(s.shown("Canvas/PanelIngame")) << "each set minds only its own panels";
    ui.SetActivePanelUI("PanelMainmenu");
    EXPECT_FALSE(s.shown("Canvas/PanelIngame"));

    // The argument picks one of two rating panels: true opens the reward one, false the one
    // without a key.
    ui.ShowPanelrate(true);
    EXPECT_TRUE(ui.PanelrateToReward->activeSelf());
    ui.ShowPanelrate(false);
    EXPECT_TRUE(ui.PanelRateNokey->activeSelf());
}

TEST(UIScene, MenuButtonsOpenThePagesWithTheirSounds) {
    GameScene s;
    s.frames(1);
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnPlay");
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[3]});
    // Opening a page plays "button" and going back plays "button_out", both on the shared sound
    // source.
    EXPECT_EQ(s.audio().lastPlay(*Sound::_instance->_audio)->clip, "button");
    s.tap("Canvas/PanelMainmenu/PanelSelectLevel/Dialog/BtnBack");
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[0]});
    EXPECT_EQ(s.audio().lastPlay(*Sound::_instance->_audio)->clip, "button_out");
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting");
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[1]});
    s.tap("Canvas/PanelMainmenu/PanelSetting/Dialog/BtnBack");
    s.tap("Canvas/PanelMainmenu/KeyCounter");
    EXPECT_EQ(shownPages(s), std::vector<std::string>{kPages[2]});
}

TEST(UIScene, ThumbButtonsHoldAndReleaseThePlayersMoves) {
    GameScene s;
    s.enterLevel(1);
    EXPECT_TRUE(s.shown("Canvas/PanelIngame"));
    EXPECT_FALSE(s.shown("Canvas/PanelMainmenu"));
    PlayerControl& p = *s.player();
    const float x0 = p.transform().position().x;

    // Sends Down alone, so the button stays held over the next 20 frames until the matching Up. A
    // tap would send both.
    ASSERT_TRUE(s.uiSystem().route("Canvas/PanelIngame/BtnRight", eng::ButtonAction::Down));
    s.frames(20);
    EXPECT_TRUE(p.MoveRight);
    EXPECT_GT(p.transform().position().x, x0) << "held, it runs";
    ASSERT_TRUE(s.uiSystem().route("Canvas/PanelIngame/BtnRight", eng::ButtonAction::Up));
    s.frames(1);
    EXPECT_FALSE(p.MoveRight);

    ASSERT_TRUE(s.uiSystem().route("Canvas/PanelIngame/BtnLeft", eng::ButtonAction::Down));
    s.frames(1);
    EXPECT_TRUE(p.MoveLeft);
    ASSERT_TRUE(s.uiSystem().route("Canvas/PanelIngame/BtnLeft", eng::ButtonAction::Up));
    s.frames(1);
    EXPECT_FALSE(p.MoveLeft);

    s.frames(30);
    s.tap("Canvas/PanelIngame/BtnJump");
    EXPECT_TRUE(p.jumping);
}

TEST(UIScene, PauseButtonPausesOrRunsAwayButNeverStaysInPlace) {
    GameScene s;
    s.enterLevel(1);
    GameUI& ui = s.ui();
    eng::GameObject& button = *ui.ButtonPause;
    // Reads the position of a place marker afresh at each call, by the same index that OldPos
    // holds.
    auto placeOf = [&](int i) { return ui.Pos[static_cast<size_t>(i)]->transform().position(); };
    ASSERT_EQ(button.transform().position(), placeOf(0)) << "it starts at its first place";
    // The three places are distinct, so moving means leaving.
    ASSERT_NE(placeOf(0), placeOf(1));
    ASSERT_NE(placeOf(1), placeOf(2));
    ASSERT_NE(placeOf(0), placeOf(2));

    int pauses = 0, runs = 0;
    std::set<int> reached;
    // At 7 pauses in 10, sixty taps give about 42 pauses and 18 runs. The bounds after the loop
    // are much looser than that, so an uneven draw still passes.
    for (int i = 0; i < 60; ++i) {
        const int before = ui.OldPos;
        const eng::Vec3 where = button.transform().position();
        // The tap goes by path and not by screen position, so it finds the button wherever it has
        // run to.
        s.tap("Canvas/PanelIngame/ButtonPause");
        if (s.shown("Canvas/PanelPause")) {
            ++pauses;
            EXPECT_EQ(s.world.time().timeScale(), 0.0f);
            EXPECT_EQ(ui.OldPos, before);
            EXPECT_EQ(button.transform().position(), where) << "a pause leaves the button where it is";
            // Resuming closes the panel and restores the time scale. Without it the next round
            // would see the panel still open and count a pause that never came from its tap.
            s.tap("Canvas/PanelPause/Dialog/Buttons/BtnResume");
            EXPECT_EQ(s.world.time().timeScale(), 1.0f);
            EXPECT_FALSE(s.shown("Canvas/PanelPause"));
        } else {
            ++runs;
            EXPECT_EQ(s.world.time().timeScale(), 1.0f) << "the game goes on";
            EXPECT_NE(ui.OldPos, before);
            EXPECT_EQ(button.transform().position(), placeOf(ui.OldPos));
            // Three places less the one it stood at leave two to draw from, which is why a run
            // can't end where it began.
            EXPECT_EQ(ui.Listrd.size(), 2u);
            reached.insert(ui.OldPos);
        }
    }
    EXPECT_GT(pauses, runs) << "pauses 7 times in 10";
    EXPECT_GT(runs, 5);
    // Place 0 is where it starts, so finding it in this set means that the button also came back
    // to it.
    EXPECT_EQ(reached, (std::set<int>{0, 1, 2}));
}

TEST(UIScene, DeveloperKeysHideAndShowTheControls) {
    GameScene s;
    s.enterLevel(1);
    s.input->queueKey(eng::Key::O, true);
    s.frames(1);
    for (const auto& b : s.ui().ButtonIngame) EXPECT_FALSE(b->activeSelf()) << b->name;
    // Routing to a hidden button returns false, so the controls can't be pressed while they are
    // out of sight.
    EXPECT_FALSE(s.uiSystem().route("Canvas/PanelIngame/BtnJump", eng::ButtonAction::Tap));
    // The release of O and the press of P are queued together and handled in the same frame.
    s.input->queueKey(eng::Key::O, false);
    s.input->queueKey(eng::Key::P, true);
    s.frames(1);
    for (const auto& b : s.ui().ButtonIngame) EXPECT_TRUE(b->activeSelf()) << b->name;
    EXPECT_FALSE(s.shown("Canvas/PanelIngame/BtnDown")) << "the down button is the player's to show";
}

TEST(UIScene, PrivacyFormAskedWhenNotRequiredLogsTheClientsError) {
    GameScene s;
    s.frames(1);
    // Drops the loading messages, so both texts looked for below must come from this request.
    eng::log::clearRecent();
    s.ui().ShowPrivacyOptionsForm();
    EXPECT_TRUE(eng::log::recentContains("Showing privacy options form."));
    // The request is logged at once, while the client's error is given a few frames to arrive.
    s.frames(5);
    EXPECT_TRUE(eng::log::recentContains("Error showing privacy options form with error: "));
}
