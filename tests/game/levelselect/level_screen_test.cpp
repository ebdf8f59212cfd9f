// The level screen on the real Game scene: the pages it builds, paging, the
// dialogs that spend keys, the glass breaking of a group unlock, the tutorial
// hands, the key shop, and the levels the game has not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/data/deferred_build.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "game/levelselect/group_level.h"
#include "game/levelselect/panel_select_level.h"
#include "game/levelselect/select_level.h"
#include "game/progress/game_pref.h"
#include "game/skins/shop_skins.h"
#include "tests/game/core/ui_game_scene.h"

namespace {
const std::string kScreen = "Canvas/PanelMainmenu/PanelSelectLevel";


struct LevelScreen : GameScene {
    /// Opens the screen from the menu and waits until group 0 has centred itself.
    PanelSelectLevel& open() {
        tap("Canvas/PanelMainmenu/PanelMain1/BtnPlay");
        seconds(0.25);
        return screen();
    }
    PanelSelectLevel& screen() const { return *PanelSelectLevel::_instance; }
    GroupLevel& page(int group) const {
        for (GroupLevel* g : world.findAll<GroupLevel>())
            if (g->IDGroup == group) return *g;
        throw std::runtime_error("no page " + std::to_string(group));
    }
    SelectLevel& level(int id) const {
        const int group = (id - 1) / GroupLevel::kLevelsPerGroup;
        return *page(group).selectlevels[static_cast<size_t>((id - 1) % GroupLevel::kLevelsPerGroup)];
    }
    GamePref& pref() const { return *GamePref::_instance; }
    bool on(const eng::Ref<eng::GameObject>& o) const { return o && o->activeSelf(); }
    int centred() const {
        eng::GameObject* c = screen().centerOnChild->centeredObject();
        return c ? c->getComponent<GroupLevel>()->IDGroup : -1;
    }
    /// The group whose grey dot the dark dot covers (-1 when none).
    int dot() const {
        const auto& dots = screen().Hinhtronnhungmamauxam;
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->transform().position() == screen().Hinhtronmauden->transform().position()) return static_cast<int>(i);
        return -1;
    }
    /// Hands under group 0's hand parent that are not on their way out.
    std::vector<eng::GameObject*> hands() const {
        std::vector<eng::GameObject*> out;
        eng::Transform& t = page(0).ParentHand->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (!t.child(i).gameObject().destroying()) out.push_back(&t.child(i).gameObject());
        return out;
    }
    /// Makes every level up to `count` one the game has built.
    /// Every slot up to `count` holds a level (the shipped list may still have empty slots).
    void buildLevels(int count) {
        auto& levels = play().PrefabsMap;
        levels.resize(static_cast<size_t>(count), levels[0]);
        for (auto& level : levels)
            if (!level) level = levels[0];
    }
};
}  // namespace

TEST(LevelScreen, FreshInstallBuildsSixPagesWithOnlyLevelOneOpen) {
    LevelScreen g;
    PanelSelectLevel& s = g.open();
    EXPECT_EQ(s.GridGrouplevel->transform().childCount(), PanelSelectLevel::kGroupCount);
    EXPECT_EQ(g.centred(), 0);
    EXPECT_EQ(s.CurrentGrouplevel.get(), &g.page(0));
    EXPECT_EQ(g.dot(), 0);

    for (int id = 1; id <= 70; ++id) {
        SelectLevel& b = g.level(id);
        EXPECT_EQ(b.ID, id);
        EXPECT_EQ(b.gameObject().name, "Level " + std::to_string(id));
        EXPECT_EQ(b.LabelLevel->gameObject().activeSelf(), id == 1) << "level " << id;
        EXPECT_EQ(b.Sprite->sprite, id == 1 ? b.Unlock : b.Lock) << "level " << id;
    }
    // Group 4 holds 61..70; its last five slots (71..75) are hidden.
    for (size_t i = 10; i < 15; ++i) {
        EXPECT_EQ(g.page(4).selectlevels[i]->ID, 61 + static_cast<int>(i));
        EXPECT_FALSE(g.page(4).selectlevels[i]->gameObject().activeSelf());
    }
    for (int group = 0; group < 6; ++group) {
        EXPECT_EQ(g.on(g.page(group).Basic), group < 5) << group;
        EXPECT_EQ(g.on(g.page(group).ComingSoon), group == 5) << group;
    }
    // Prices: 10 and 15 for groups 1 and 2, the template's for the rest.
    const int template_price = g.page(0).PriceKeyToUnlock;
    const int prices[] = {template_price, 10, 15, template_price, template_price, template_price};
    for (int group = 0; group < 6; ++group) {
        EXPECT_EQ(g.page(group).PriceKeyToUnlock, prices[group]);
        EXPECT_EQ(g.page(group).LabeltextPrice->text, std::to_string(prices[group]));
    }
}

TEST(LevelScreen, NextAndPreviousCountFromTheLastOnCenterNotFromDrags) {
    LevelScreen g;
    PanelSelectLevel& s = g.open();
    g.tap(kScreen + "/BtnPrevious");
    EXPECT_EQ(g.centred(), 0);
    EXPECT_EQ(s.NextGroup, 0);

    for (int expected = 1; expected <= 3; ++expected) {
        g.tap(kScreen + "/BtnNext");
        EXPECT_EQ(g.centred(), expected);
        EXPECT_EQ(s.CurrentGrouplevel->IDGroup, expected);
        EXPECT_EQ(g.dot(), expected);
    }
    g.tap(kScreen + "/BtnNext");
    EXPECT_EQ(g.centred(), 3) << "Next stops at group 3";
    EXPECT_EQ(s.NextGroup, 3);
    g.seconds(1);  // the spring settles on group 3
    for (int expected = 2; expected >= 0; --expected) {
        g.tap(kScreen + "/BtnPrevious");
        EXPECT_EQ(g.centred(), expected);
    }
    g.seconds(1);

    // A drag from group 0 to group 2 moves the dot only.
    eng::ScrollView& view = *s.centerOnChild;
    view.beginDrag();
    view.dragBy(-2 * s.GridGrouplevel->cellWidth);
    view.endDrag();
    EXPECT_EQ(g.centred(), 2);
    EXPECT_EQ(g.dot(), 2);
    EXPECT_EQ(s.CurrentGrouplevel->IDGroup, 0);
    g.tap(kScreen + "/BtnNext");
    EXPECT_EQ(g.centred(), 1) << "Next counts from the last OnCenter";
}

// The window fault a new player met: the click on Play also pressed the level
// button that the click put under the pointer, and its unlock dialog opened.
TEST(LevelScreen, TheTapOnPlayDoesNotPressTheLevelButtonItOpensUnderThePointer) {
    LevelScreen g;
    g.pref().KeyCount(1);
    g.at("HiddenStarterPanel/panelStarter").setActive(false);
    const eng::Vec2 play = g.at("Canvas/PanelMainmenu/PanelMain1/BtnPlay").transform().position().xy();
    const std::string tapAtPlay = std::to_string(play.x) + "," + std::to_string(play.y);
    // A pointer tap on Play: down in one frame, the release (which opens the screen) in the next.
    auto* script = g.world.addSystem(std::make_unique<eng::InputScript>(
        eng::InputScript::parse("0 drag " + tapAtPlay + " " + tapAtPlay + " 1\n", "click.txt")));
    script->bind(*g.input);
    script->setOrigin(g.world.time().frameCount());
    g.seconds(0.5);
    ASSERT_TRUE(g.shown(kScreen));
    const eng::Button* under = g.uiSystem().hitTest(g.world, play).button;
    ASSERT_TRUE(under);
    const SelectLevel* level = under->getComponent<SelectLevel>();
    ASSERT_TRUE(level && !level->Unlocked) << "the scene still puts a locked level under the Play button";
    EXPECT_FALSE(g.on(g.screen().PanelUnlockLevel));
    EXPECT_EQ(g.pref().KeyCount(), 1);
}

TEST(LevelScreen, UnlockLevelDialogSpendsOneKeyOrOpensTheKeyShop) {
    LevelScreen g;
    PanelSelectLevel& s = g.open();
    g.pref().KeyCount(1);

    g.tap(kScreen + "/Pages/GridGrouplevel/GroupLevel[0]/Basic/GridLevel/Level 2");
    EXPECT_TRUE(g.on(s.PanelUnlockLevel));
    EXPECT_EQ(s.CurrentSelectLevel.get(), &g.level(2));
    g.tap(kScreen + "/PanelUnlockLevel/Dialog/BtnConfirm");
    EXPECT_EQ(g.pref().KeyCount(), 0);
    EXPECT_EQ(g.pref().LabelKeycount->text, "0");
    EXPECT_TRUE(g.level(2).Unlocked);
    EXPECT_TRUE(g.level(2).LabelLevel->gameObject().activeSelf());
    EXPECT_FALSE(g.on(s.PanelUnlockLevel));
    EXPECT_EQ(PanelSelectLevel::TotalLevelUnlock(), 1);
    EXPECT_EQ(eng::KeyValueStore::current().getInt("TotalLevelUnlock"), 1);
    EXPECT_NE(g.events().find("Total_LevelUnlock_1"), std::string::npos);

    // No key left: the key shop opens over the dialog, which stays.
    g.level(3).ChooseLevel();
    s.BtnUnlockLevel();
    EXPECT_TRUE(g.on(s.PanelkeyShop));
    EXPECT_TRUE(g.on(s.PanelUnlockLevel));
    EXPECT_FALSE(g.level(3).Unlocked);
    EXPECT_EQ(PanelSelectLevel::TotalLevelUnlock(), 1);

    // Unlocking a level already in the list stores it again; the look stays.
    g.level(2).UnlockLevel();
    EXPECT_EQ(GamePref::ReadList("LevelUnLock"), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(g.level(2).Sprite->sprite, g.level(2).Unlock);
}

TEST(LevelScreen, LevelsNotBuiltYetKeepTheirLooksButTakeNoKeyAndDoNotStart) {
    LevelScreen g;
    // Slot 9 is empty (a level still to come), 10 lies past the end.
    g.play().PrefabsMap.resize(9);
    g.play().PrefabsMap[8] = nullptr;
    GamePref::WriteList("LevelUnLock", {0, 10});
    PanelSelectLevel& s = g.open();
    g.pref().KeyCount(5);

    g.level(9).ChooseLevel();
    ASSERT_TRUE(g.on(s.PanelUnlockLevel));
    eng::log::clearRecent();
    s.BtnUnlockLevel();
    EXPECT_TRUE(eng::log::recentContains("Level 9 is not built yet"));
    EXPECT_EQ(g.pref().KeyCount(), 5);
    EXPECT_FALSE(g.level(9).Unlocked);
    EXPECT_EQ(PanelSelectLevel::TotalLevelUnlock(), 0);

    // Level 10 was opened somehow: it looks open but does not start.
    EXPECT_TRUE(g.level(10).LabelLevel->gameObject().activeSelf());
    g.world.random().seed(3);
    for (int i = 0; i < 20; ++i) g.level(10).ChooseLevel();
    g.seconds(1.5);
    EXPECT_EQ(g.play().CurrentIDLevel, 0);
    EXPECT_EQ(g.play().ParentLevel->transform().childCount(), 0);

    // Groups 1 to 4 hold no built level: the group unlock is refused, nothing paid.
    g.pref().KeyCount(30);
    g.page(1).ChooseUnlock();
    eng::log::clearRecent();
    s.UnlockGroupLevel();
    EXPECT_TRUE(eng::log::recentContains("no key spent"));
    EXPECT_EQ(g.pref().KeyCount(), 30);
    EXPECT_FALSE(s._anim->gameObject().activeSelf());
    EXPECT_TRUE(g.on(g.page(1).BtnUnlock));

    // Group 0's draws never open an unbuilt level; each draw is booked.
    for (int i = 0; i < 40; ++i) g.page(0).UnlockGroup();
    for (int id : GamePref::ReadList("LevelUnLock")) EXPECT_TRUE(id == 0 || id == 10 || id <= 8) << id;
    EXPECT_EQ(GamePref::ReadList("GroupLevelUnlock").size(), 41u);
}

TEST(LevelScreen, GroupUnlockPaysThenTheGlassBreaksInThreeStagesAndTheEndUnlocks) {
    LevelScreen g;
    g.buildLevels(70);
    PanelSelectLevel& s = g.open();
    g.tap(kScreen + "/BtnNext");
    g.pref().KeyCount(9);

    g.tap(kScreen + "/Pages/GridGrouplevel/GroupLevel[1]/Basic/BtnUnlock");
    EXPECT_EQ(s.CurrentGrouplevel.get(), &g.page(1));
    EXPECT_EQ(s.LabelUnlockGrouplevel->text, "You will lost 10 keys");
    EXPECT_TRUE(g.on(s.PanelUnlockGrouplevel));
    g.tap(kScreen + "/PanelUnlockGrouplevel/Dialog/BtnConfirm");
    EXPECT_TRUE(g.on(s.PanelkeyShop)) << "9 keys do not pay 10";
    EXPECT_EQ(g.pref().KeyCount(), 9);
    EXPECT_FALSE(s._anim->gameObject().activeSelf());
    s.ShowHidePanelKeyshop();

    g.pref().KeyCount(10);
    s.UnlockGroupLevel();
    EXPECT_EQ(g.pref().KeyCount(), 0);
    EXPECT_FALSE(g.on(g.page(1).BtnUnlock));
    EXPECT_FALSE(g.on(s.PanelUnlockGrouplevel));
    ASSERT_TRUE(s._anim->gameObject().activeSelf());
    EXPECT_EQ(s._anim->current(0), "animation");

    // Crack stages one at a time, at the animation's events.
    auto visible = [&] {
        std::vector<bool> v;
        for (auto& m : s.BreakMirrors) v.push_back(m->activeSelf());
        return v;
    };
    using V = std::vector<bool>;
    const struct {
        double until;
        V cracks;
    } stages[] = {{0.2, {false, false, false}}, {0.5, {true, false, false}}, {0.9, {false, true, false}},
                  {1.3, {false, false, true}}};
    double t = 0;
    for (const auto& stage : stages) {
        g.seconds(stage.until - t);
        t = stage.until;
        EXPECT_EQ(visible(), stage.cracks) << "at " << t << " s";
        EXPECT_EQ(GamePref::ReadList("GroupLevelUnlock"), (std::vector<int>{0})) << "at " << t << " s";
    }
    g.seconds(0.5);
    EXPECT_EQ(visible(), (V{false, false, false}));
    EXPECT_FALSE(s._anim->gameObject().activeSelf());
    EXPECT_EQ(GamePref::ReadList("GroupLevelUnlock"), (std::vector<int>{0, 1}));
    const std::vector<int> levels = GamePref::ReadList("LevelUnLock");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_GE(levels[1], 16);
    EXPECT_LE(levels[1], 30);
    EXPECT_TRUE(g.level(levels[1]).Unlocked);

    // A second unlock plays again with the handler registered once: one draw only.
    g.pref().KeyCount(15);
    g.page(2).ChooseUnlock();
    EXPECT_EQ(s.LabelUnlockGrouplevel->text, "You will lost 15 keys");
    s.UnlockGroupLevel();
    g.seconds(2);
    EXPECT_EQ(g.pref().KeyCount(), 0);
    EXPECT_EQ(GamePref::ReadList("GroupLevelUnlock"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(GamePref::ReadList("LevelUnLock").size(), 3u);
}

TEST(LevelScreen, TutorialHintsFollowTheStore) {
    const struct {
        const char* name;
        std::vector<int> passed;
        size_t hands;
        bool text;
    } cases[] = {
        {"nothing won", {0}, 0, false},
        {"level 1 won", {0, 1}, 1, false},
        {"level 2 won", {0, 1, 2}, 13, true},
    };
    for (const auto& c : cases) {
        LevelScreen g;
        GamePref::WriteList("LevelPass", c.passed);
        g.open();
        GroupLevel& p = g.page(0);
        const auto hands = g.hands();
        ASSERT_EQ(hands.size(), c.hands) << c.name;
        EXPECT_EQ(g.on(p.TextTut), c.text) << c.name;
        for (size_t i = 0; i < hands.size(); ++i) {
            // One hand over level 2, or one over each of levels 3 to 15.
            const eng::Vec3 at = p.selectlevels[c.hands == 1 ? 1 : i + 2]->transform().localPosition();
            const eng::Vec3 h = hands[i]->transform().localPosition();  // bobbing between +80 and +50
            EXPECT_EQ(h.x, at.x) << c.name << " " << i;
            EXPECT_TRUE(h.y >= at.y + 50 - 0.01f && h.y <= at.y + 80 + 0.01f) << c.name << " " << i << ": " << h.y;
            auto* tween = hands[i]->getComponent<eng::TweenPosition>();
            ASSERT_NE(tween, nullptr);
            EXPECT_EQ(tween->from, (eng::Vec3{at.x, at.y + 80, at.z})) << c.name;
            EXPECT_EQ(tween->to, (eng::Vec3{at.x, at.y + 50, at.z})) << c.name;
        }
        if (c.hands == 0) continue;
        // Tapping a locked level gives the tutorial way and opens the dialog.
        g.level(4).ChooseLevel();
        g.frames(1);
        EXPECT_TRUE(g.hands().empty()) << c.name;
        EXPECT_FALSE(g.on(p.TextTut)) << c.name;
        EXPECT_TRUE(g.on(g.screen().PanelUnlockLevel)) << c.name;
    }
}

TEST(LevelScreen, KeyShopVideoAddsOneKeyAndTheSkinFrameHidesWhileTheShopIsOpen) {
    LevelScreen g;
    PanelSelectLevel& s = g.open();
    g.seconds(2);  // the rewarded video loads
    ASSERT_TRUE(s.PanelShopSkins);
    // The skin shop is built when first shown; built now, its frame can be watched.
    s.PanelShopSkins->getComponent<eng::DeferredBuild>()->build();
    eng::GameObject* frame = s.PanelShopSkins->getComponent<ShopSkins>()->KhungShowAnim.get();
    ASSERT_NE(frame, nullptr);

    g.tap(kScreen + "/BtnKeyShop");
    EXPECT_TRUE(g.on(s.PanelkeyShop));
    EXPECT_FALSE(frame->activeSelf());
    g.tap("Canvas/PanelMainmenu/PanelShopkey/Dialog/BtnVideo");
    g.frames(2);
    EXPECT_EQ(g.pref().KeyCount(), 1);
    EXPECT_EQ(g.pref().LabelKeycount->text, "1");
    g.tap("Canvas/PanelMainmenu/PanelShopkey/Dialog/BtnBack");
    EXPECT_FALSE(g.on(s.PanelkeyShop));
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_TRUE(g.shown(kScreen)) << "closing the shop stays on the level screen";

    // Opened from the menu's key counter, the shop closes back to the menu.
    g.tap(kScreen + "/Dialog/BtnBack");
    g.tap("Canvas/PanelMainmenu/KeyCounter");
    ASSERT_TRUE(g.on(s.PanelkeyShop));
    g.tap("Canvas/PanelMainmenu/PanelShopkey/Dialog/BtnBack");
    EXPECT_TRUE(g.shown("Canvas/PanelMainmenu/PanelMain1"));
}

TEST(LevelScreen, JumpChanceOverManySeededTaps) {
    LevelScreen g;
    GamePref::WriteList("LevelUnLock", {0, 2, 3, 4, 10});
    g.open();
    g.world.random().seed(7);
    const struct {
        int level, low, high;  // jumps in 1000 taps
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 25, 80}, {10, 160, 240}};
    const eng::Vec3 away{5000, 5000, 0};
    for (const auto& c : cases) {
        SelectLevel& b = g.level(c.level);
        int jumps = 0;
        for (int i = 0; i < 1000; ++i) {
            b.transform().setLocalPosition(away);
            b.ChooseLevel();
            const eng::Vec3 p = b.transform().localPosition();
            if (p == away) continue;
            ++jumps;
            EXPECT_TRUE(p.x >= -700 && p.x <= 399 && p.y >= -400 && p.y <= 399) << p.x << "," << p.y;
        }
        EXPECT_GE(jumps, c.low) << "level " << c.level;
        EXPECT_LE(jumps, c.high) << "level " << c.level;
    }
}
