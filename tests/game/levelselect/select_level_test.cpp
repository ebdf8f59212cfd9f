// Level buttons on the real Game scene: looks from the store, a tap that
// starts the level, a locked level that does not start, the jump chances.
#include <gtest/gtest.h>

#include "game/core/gameplay_control.h"
#include "game/levelselect/select_level.h"
#include "game/progress/game_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {
// Gives null when no button carries the id, which is why the test asserts both pointers before
// using them.
SelectLevel* button(GameScene& g, int id) {
    for (SelectLevel* b : g.world.findAll<SelectLevel>())
        if (b->ID == id) return b;
    return nullptr;
}
}  // namespace

TEST(SelectLevel, OpenLevelStartsLockedLevelWaits) {
    GameScene g;
    g.world.findByPath("Canvas/PanelMainmenu/PanelSelectLevel")->setActive(true);
    g.frames(2);
    SelectLevel* one = button(g, 1);
    SelectLevel* two = button(g, 2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->Unlocked) << "level 1 is always playable";
    EXPECT_FALSE(two->Unlocked);
    EXPECT_FALSE(two->LabelLevel->gameObject().activeSelf()) << "a locked level hides its number";
    EXPECT_EQ(one->gameObject().name, "Level 1");

    // ChooseLevel is called directly, without a tap. The 1.5 s wait would also expose a start that
    // comes late, not just one made inside the call.
    two->ChooseLevel();
    g.seconds(1.5);
    EXPECT_EQ(GameplayControl::_instance->CurrentIDLevel, 0) << "a locked level does not start";

    one->ChooseLevel();
    EXPECT_EQ(GameplayControl::_instance->CurrentIDLevel, 1);
    g.seconds(1.5);
    EXPECT_EQ(GameplayControl::_instance->ParentLevel->transform().childCount(), 1);

    // Unlocking also writes to the stored list: the default {0} becomes {0, 2}. Level 1 is
    // playable without ever being listed.
    two->UnlockLevel();
    EXPECT_TRUE(two->Unlocked);
    EXPECT_EQ(GamePref::ReadList("LevelUnLock"), (std::vector<int>{0, 2}));
}

TEST(SelectLevel, JumpChanceByLevel) {
    // The rows give 0 up to level 3, then 5 more per level: level 5 gives (5 - 3) * 5 = 10. The
    // value reaches 20 at level 7 and is still 20 at level 70.
    const int table[][2] = {{1, 0}, {3, 0}, {4, 5}, {5, 10}, {6, 15}, {7, 20}, {70, 20}};
    for (auto& row : table) EXPECT_EQ(SelectLevel::JumpChance(row[0]), row[1]) << "level " << row[0];
}
