// The skin shop as authored: which skins are owned on a fresh install, and
// each way a locked skin unlocks (keys, videos, completed levels, one video
// once the reward meter filled for it).
#include "tests/game/skins/skins_fixture.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "game/core/player_control.h"

namespace skins_test {
namespace {

class ShopSkinsTest : public SkinsTest {
protected:
    eng::GameObject* panel = nullptr;
    ShopSkins* shop = nullptr;

    void open(const platform::ServiceSettings& settings) {
        bootGame(settings);
        panel = make("PanelShopSkins");
        shop = panel->getComponent<ShopSkins>();
        frame();
    }
    void open() { open(services_test::quietSettings(dir)); }
    void reopen() {
        panel->setActive(false);
        frame();
        panel->setActive(true);
        frame();
    }
    ChooseSkins& skin(int i) {
        return *child(panel, "Dialog/Grid/Skin" + std::to_string(i))->getComponent<ChooseSkins>();
    }
    bool padlock(int i) { return shown(skin(i).Lock.get()); }
    std::string progressText(int i) { return skin(i).LabelWatchVideo->text; }
    /// Taps skin i's button, then the action button.
    void press(int i) {
        skin(i).SelectSkin();
        shop->UnlockSkin();
    }
    /// The preview area draws skin i as the skin in use.
    void expectInUse(int i) {
        EXPECT_EQ(pref->CurrentPlayer(), i);
        EXPECT_TRUE(shown(shop->LabelUsed.get()));
        EXPECT_FALSE(shown(shop->LabelUse.get()));
        EXPECT_EQ(shop->ButtonBuy->sprite, shop->SelectedButton);
        for (size_t p = 0; p < shop->Player.size(); ++p) EXPECT_EQ(shown(shop->Player[p].get()), p == size_t(i)) << p;
        EXPECT_EQ(shop->LabelNameShow->text, shop->LabelName[size_t(i)]);
    }
    int videosShown() { return hub->shown(platform::PresentationKind::RewardedVideo); }
};

TEST_F(ShopSkinsTest, FreshInstallOwnsSkinZeroAndTheAlwaysUnlockedOnesWithSkinZeroInUse) {
    open();
    ASSERT_EQ(shop->Player.size(), 9u);
    ASSERT_EQ(shop->DieukienUnlock.size(), 9u);
    ASSERT_EQ(shop->LabelName.size(), 9u);
    int always = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(skin(i).ID, i);
        const bool owned = i == 0 || skin(i).AlwaysUnlocked;
        always += skin(i).AlwaysUnlocked ? 1 : 0;
        EXPECT_EQ(skin(i).Unlocked, owned) << i;
        EXPECT_EQ(padlock(i), !owned) << i;
    }
    EXPECT_GE(always, 1);
    // The reward meter's skins are earned, never free.
    for (int i : {1, 2, 3}) EXPECT_FALSE(skin(i).AlwaysUnlocked || skin(i).Key || skin(i).WatchVideo || skin(i).LevelCompleted);
    expectInUse(0);
    for (auto& d : shop->DieukienUnlock) EXPECT_FALSE(shown(d.get()));
    EXPECT_EQ(list("SkinUnlocked"), std::vector<int>{0});

    // The action button before any skin button was tapped does nothing.
    shop->UnlockSkin();
    frames(2);
    EXPECT_EQ(videosShown(), 0);
    EXPECT_EQ(pref->CurrentPlayer(), 0);
}

TEST_F(ShopSkinsTest, ThePreviewDrawsOwnedLockedAndInUseSkins) {
    open();
    // An owned skin not in use offers "use"; using it, and pressing again, keeps it in use.
    const int free = 7;
    ASSERT_TRUE(skin(free).AlwaysUnlocked);
    skin(free).SelectSkin();
    EXPECT_TRUE(shown(shop->LabelUse.get()));
    EXPECT_FALSE(shown(shop->LabelUsed.get()));
    EXPECT_EQ(shop->ButtonBuy->sprite, shop->BasicButton);
    shop->UnlockSkin();
    expectInUse(free);
    shop->UnlockSkin();
    expectInUse(free);
    EXPECT_EQ(videosShown(), 0);

    // A locked skin shows its own condition display and the normal look.
    skin(4).SelectSkin();
    for (int d = 0; d < 9; ++d) EXPECT_EQ(shown(shop->DieukienUnlock[size_t(d)].get()), d == 4) << d;
    EXPECT_EQ(shop->ButtonBuy->sprite, shop->BasicButton);
    EXPECT_EQ(shop->LabelNameShow->text, shop->LabelName[4]);

    // The frame around the preview hides and comes back (the key shop over it).
    shop->ShowHideAnimPlayer(false);
    EXPECT_FALSE(shown(shop->KhungShowAnim.get()));
    shop->ShowHideAnimPlayer(true);
    EXPECT_TRUE(shown(shop->KhungShowAnim.get()));
}

TEST_F(ShopSkinsTest, AKeySkinUnlocksWithEnoughKeysAndOtherwiseTakesNothing) {
    open();
    const int id = 4;
    ASSERT_EQ(skin(id).Key, 10);
    struct Case {
        int keys, keysAfter;
        bool unlocks;
    };
    for (Case c : {Case{9, 9, false}, Case{10, 0, true}}) {
        SCOPED_TRACE(c.keys);
        pref->KeyCount(c.keys);
        press(id);
        frames(2);
        EXPECT_EQ(pref->KeyCount(), c.keysAfter);
        EXPECT_EQ(skin(id).Unlocked, c.unlocks);
        EXPECT_EQ(padlock(id), !c.unlocks);
        EXPECT_EQ(has("SkinUnlocked", id), c.unlocks);
        EXPECT_EQ(pref->CurrentPlayer(), c.unlocks ? id : 0);
    }
    EXPECT_EQ(videosShown(), 0);  // a key skin never asks for a video
    // Owned now: pressing again only keeps it in use and costs nothing.
    pref->KeyCount(10);
    press(id);
    expectInUse(id);
    EXPECT_EQ(pref->KeyCount(), 10);
}

TEST_F(ShopSkinsTest, AVideoSkinCountsCompletedVideosOnlyAndUnlocksOnTheLast) {
    platform::ServiceSettings s = services_test::quietSettings(dir);
    s.rewardedVideo.showFailures = 1;  // the first video fails to show
    open(s);
    const int id = 5;
    ASSERT_EQ(skin(id).WatchVideo, 3);
    EXPECT_EQ(progressText(id), "0/3");

    videoReady();
    press(id);
    watchVideo();
    EXPECT_EQ(pref->WatchVideoToUnlockSpiderman(), 0);
    EXPECT_EQ(progressText(id), "0/3");

    for (const char* expected : {"1/3", "2/3"}) {
        videoReady();
        press(id);
        watchVideo();
        EXPECT_EQ(progressText(id), expected);
        EXPECT_FALSE(skin(id).Unlocked);
    }
    videoReady();
    press(id);
    watchVideo();
    EXPECT_TRUE(skin(id).Unlocked);
    EXPECT_FALSE(padlock(id));
    expectInUse(id);
    EXPECT_EQ(pref->WatchVideoToUnlockSpiderman(), 3);
    // The counter survives a reopening (it is never reset).
    reopen();
    EXPECT_TRUE(skin(id).Unlocked);
    EXPECT_EQ(pref->WatchVideoToUnlockSpiderman(), 3);
}

TEST_F(ShopSkinsTest, ALevelCountSkinShowsItsProgressAndUnlocksWhenThePanelOpens) {
    bootGame();
    pref->LevelCompleted(12);
    panel = make("PanelShopSkins");
    shop = panel->getComponent<ShopSkins>();
    frame();
    const int id = 6;
    ASSERT_EQ(skin(id).LevelCompleted, 20);
    EXPECT_EQ(progressText(id), "通过 12/20 关卡");
    EXPECT_FALSE(skin(id).Unlocked);

    pref->LevelCompleted(20);
    reopen();
    EXPECT_TRUE(skin(id).Unlocked);
    EXPECT_FALSE(padlock(id));
    EXPECT_EQ(pref->CurrentPlayer(), id);
    EXPECT_TRUE(has("SkinUnlocked", id));

    // Later openings leave the player's choice alone.
    pref->CurrentPlayer(0);
    reopen();
    EXPECT_EQ(pref->CurrentPlayer(), 0);
}

TEST_F(ShopSkinsTest, AMeterSkinShowsTheOneVideoDisplayAndOneVideoUnlocksIt) {
    bootGame();
    pref->CheckSkinEnough({0, 2});
    pref->CurrentSkinReward(1);  // the meter fills for skin 2
    panel = make("PanelShopSkins");
    shop = panel->getComponent<ShopSkins>();
    frame();

    skin(2).SelectSkin();
    for (int d = 0; d < 9; ++d)
        EXPECT_EQ(shown(shop->DieukienUnlock[size_t(d)].get()), d == ShopSkins::kOneVideoDisplay) << d;
    // Skin 3, which the meter has not filled for, shows its own display and cannot be had.
    skin(3).SelectSkin();
    EXPECT_TRUE(shown(shop->DieukienUnlock[3].get()));
    videoReady();
    shop->UnlockSkin();
    frames(2);
    EXPECT_EQ(videosShown(), 0);

    skin(2).SelectSkin();
    shop->UnlockSkin();
    watchVideo();
    EXPECT_EQ(videosShown(), 1);
    EXPECT_TRUE(skin(2).Unlocked);
    expectInUse(2);
    // Got another way, the meter's target counts as full: the meter moves on next time.
    EXPECT_EQ(fill(), 100.0f);
}

// Every skin's player is skin 0's body with its own skin and death image, and
// the copy's death image is its own child, not skin 0's.
TEST_F(ShopSkinsTest, EverySkinsPlayerTemplateWearsItsSkin) {
    bootGame();
    const std::vector<std::string> skins = {"Ink", "Sky", "Rosy", "Rusty", "Royal", "Teal", "Professor", "Plum", "Imp"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* p = make("Player" + std::to_string(i), false);
        EXPECT_EQ(p->getComponent<eng::SkeletonAnimation>()->skin, skins[size_t(i)]);
        eng::GameObject* die = child(p, "ImageDie");
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(p->getComponent<PlayerControl>()->ImageDie.get(), die);
        EXPECT_EQ(die->getComponent<eng::SpriteRenderer>()->sprite->name, "skin" + std::to_string(i) + "_die");
        EXPECT_EQ(p->tag, "Player");
    }
}

}  // namespace
}  // namespace skins_test
