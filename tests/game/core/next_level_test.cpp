// From a win to the next level: the win panel offers it; an open one starts,
// a locked one opens the level screen on its page with its unlock dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/label.h"
#include "game/core/map.h"
#include "game/levelselect/group_level.h"
#include "game/levelselect/panel_select_level.h"
#include "game/levelselect/select_level.h"
#include "game/progress/game_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const std::string kNext = "Canvas/PanelWin/Dialog/Buttons/BtnNext";
const std::string kUnlock = "Canvas/PanelMainmenu/PanelSelectLevel/PanelUnlockLevel";

struct Winner : GameScene {
    /// Plays level `level` to its win.
    void win(int level) {
        enterLevel(level);
        player()->Win();
        frames(1);
    }
    std::string question() const { return at(kUnlock + "/Dialog/Text").getComponent<eng::Label>()->text; }
    PanelSelectLevel& screen() const { return *PanelSelectLevel::_instance; }
};

}  // namespace

TEST(NextLevel, AnOpenNextLevelStartsBehindTheFade) {
    Winner s;
    GamePref::WriteList("LevelUnLock", {2});
    s.win(1);
    ASSERT_TRUE(s.shown(kNext));
    s.tap(kNext);
    EXPECT_EQ(s.world.time().timeScale(), 0.0f) << "the won level stays frozen behind the cover";
    s.seconds(1.5);
    EXPECT_EQ(s.play().CurrentIDLevel, 2);
    EXPECT_EQ(s.play().CurrentMap->gameObject().name.rfind("Level2", 0), 0u);
    EXPECT_EQ(s.world.time().timeScale(), 1.0f);
    EXPECT_TRUE(s.play()._isStart);
    EXPECT_FALSE(s.shown("Canvas/PanelWin"));
    EXPECT_TRUE(s.shown("Canvas/PanelIngame"));
    EXPECT_NE(s.events().find("Playlevel_002"), std::string::npos);
    ASSERT_NE(s.player(), nullptr);
    EXPECT_EQ(s.player()->transform().parent(), &s.play().CurrentMap->transform());
}

// With the two keys of the first win, the dialog the win panel opened spends one on level 2.
TEST(NextLevel, ALockedNextLevelOpensItsUnlockDialogOnTheLevelScreen) {
    Winner s;
    s.win(1);
    s.tap(kNext);
    s.seconds(0.5);
    EXPECT_TRUE(s.shown("Canvas/PanelMainmenu/PanelSelectLevel"));
    EXPECT_FALSE(s.shown("Canvas/PanelIngame"));
    ASSERT_TRUE(s.shown(kUnlock));
    EXPECT_EQ(s.question(), "Open level 2 for 1 key?");
    ASSERT_TRUE(s.screen().CurrentSelectLevel);
    EXPECT_EQ(s.screen().CurrentSelectLevel->ID, 2);
    EXPECT_EQ(s.screen().CurrentGrouplevel->IDGroup, 0);
    s.tap(kUnlock + "/Dialog/BtnConfirm");
    const std::vector<int> open = GamePref::ReadList("LevelUnLock");
    EXPECT_NE(std::find(open.begin(), open.end(), 2), open.end());
    EXPECT_EQ(GamePref::_instance->KeyCount(), 1);
    EXPECT_FALSE(s.shown(kUnlock));
}

TEST(NextLevel, ALevelOnTheNextPageIsOfferedThere) {
    Winner s;
    auto& levels = s.play().PrefabsMap;
    // Levels 15 and 16 built: level 1's course where the game has none yet.
    if (levels.size() < 16) levels.resize(16);
    for (size_t i : {14u, 15u})
        if (!levels[i]) levels[i] = levels[0];
    s.win(15);
    s.tap(kNext);
    s.seconds(0.5);
    EXPECT_EQ(s.screen().CurrentGrouplevel->IDGroup, 1) << "level 16 is on the second page";
    EXPECT_EQ(s.screen().NextGroup, 1);
    EXPECT_EQ(s.question(), "Open level 16 for 1 key?");
    EXPECT_EQ(s.screen().CurrentSelectLevel->ID, 16);

    // A tapped locked button names its own level too.
    s.tap(kUnlock + "/Dialog/BtnClose");
    s.tap("Canvas/PanelMainmenu/PanelSelectLevel/Pages/GridGrouplevel/GroupLevel/Basic/GridLevel/Level 3");
    EXPECT_EQ(s.question(), "Open level 3 for 1 key?");

}

TEST(NextLevel, TheLastLevelOffersNoNextOne) {
    Winner s;
    s.play().PrefabsMap.resize(8);
    s.win(8);
    EXPECT_FALSE(s.shown(kNext)) << "no level 9 to go on to";
    s.tap("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
    s.play().NextLevel();  // even if asked
    s.seconds(1.5);
    EXPECT_EQ(s.play().CurrentIDLevel, 8);
}
