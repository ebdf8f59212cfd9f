// The skin reward meter as authored: each showing fills a step for skins 1,
// 2 and 3 in turn, a full meter offers its skin for one video, and after
// skin 3 the meter is gone for good. Shown on the level screen, at time scale 1.
#include "tests/game/skins/skins_fixture.h"

#include <cmath>

#include "engine/ui/label.h"

namespace skins_test {
namespace {

class SkinRewardTest : public SkinsTest {
protected:
    eng::GameObject* holder = nullptr;
    SkinReward* meter = nullptr;

    void boot(const platform::ServiceSettings& settings) {
        bootGame(settings);
        holder = make("RewardSkin", false);
        meter = holder->getComponent<SkinReward>();
    }
    void boot() { boot(services_test::quietSettings(dir)); }
    /// The level screen comes up: the meter moves one step, over half a second.
    void showing() {
        holder->setActive(false);
        holder->setActive(true);
        frames(60);
    }
    bool meterShown() { return shown(meter->GroupRewardSkin.get()); }
    bool claimShown() { return shown(meter->GroupGetit.get()); }
    std::string percent() { return meter->LabelProgress->text; }
    std::string shadowName() { return meter->SpriteShadow->sprite->name; }
};

TEST_F(SkinRewardTest, TenShowingsFillForSkinOneInWholePointsThenOfferIt) {
    boot();
    EXPECT_EQ(SkinReward::StepFor(0), 10);
    holder->setActive(true);
    // The first fill moves from 0 to 10 in whole points, never backwards.
    float last = 0;
    for (int f = 0; f < 60; ++f) {
        frame();
        EXPECT_EQ(fill(), std::trunc(fill()));
        EXPECT_GE(fill(), last);
        last = fill();
    }
    EXPECT_EQ(fill(), 10.0f);
    EXPECT_EQ(percent(), "10%");
    EXPECT_EQ(meter->SpriteFillReward->fillAmount, 0.1f);
    EXPECT_EQ(shadowName(), "skin1_silhouette");
    EXPECT_EQ(meter->SpriteFillReward->sprite->name, "skin1_preview");
    EXPECT_FALSE(claimShown());

    for (int n = 2; n <= 9; ++n) showing();
    EXPECT_EQ(fill(), 90.0f);
    EXPECT_FALSE(has("CheckSkinEnough", 1));
    showing();
    EXPECT_EQ(fill(), 100.0f);
    EXPECT_EQ(percent(), "100%");
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(shown(meter->GroupCurrentProgress.get()));
    EXPECT_TRUE(has("CheckSkinEnough", 1));
    EXPECT_EQ(pref->CurrentSkinReward(), 0);
    // Writing full again keeps the claim button up.
    meter->CurrentProgress(100);
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(shown(meter->GroupCurrentProgress.get()));
}

// Shown while the game is paused, the fill runs out its 100 real-time waits
// and ends where it started.
TEST_F(SkinRewardTest, AtTimeScaleZeroAShowingEndsAfterItsWaitsWithoutMoving) {
    boot();
    meter->CurrentProgress(40);
    world->time().setTimeScale(0);
    holder->setActive(true);
    frames(50);
    ASSERT_NE(meter->Coro, 0u);
    frames(70);
    EXPECT_EQ(meter->Coro, 0u);
    EXPECT_EQ(fill(), 40.0f);
    EXPECT_EQ(percent(), "40%");
    EXPECT_FALSE(has("CheckSkinEnough", 1));
}

TEST_F(SkinRewardTest, TheFillStopsAtAHundredAndAFillInProgressRestartsFromTheStoredValue) {
    struct Case {
        int reward;
        float from;
        float after;
    };
    // 96 % plus a step of 5 stops at 100; 98 plus 4 too.
    for (Case c : {Case{1, 96, 100}, Case{2, 98, 100}, Case{2, 40, 44}}) {
        SCOPED_TRACE(c.from);
        boot();
        pref->CurrentSkinReward(c.reward);
        meter->CurrentProgress(c.from);
        showing();
        EXPECT_EQ(fill(), c.after);
        EXPECT_EQ(has("CheckSkinEnough", c.reward + 1), c.after == 100);
        world.reset();
        store.deleteAll();
    }
    boot();
    holder->setActive(true);
    frames(10);
    const float partial = fill();
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, 10);
    showing();
    EXPECT_EQ(fill(), partial + 10);
}

TEST_F(SkinRewardTest, ClaimingGivesTheSkinAndTargetsTheNextOneNotOwned) {
    struct Case {
        std::vector<int> owned;
        int nextReward;
        const char* nextShadow;
        float nextStep;
    };
    for (const Case& c : {Case{{0}, 1, "skin2_silhouette", 5}, Case{{0, 2}, 2, "skin3_silhouette", 4}}) {
        SCOPED_TRACE(c.nextReward);
        boot();
        pref->SkinUnlocked(c.owned);
        meter->CurrentProgress(90);
        showing();
        ASSERT_TRUE(claimShown());
        videoReady();
        meter->GetSkinReward();
        watchVideo();
        EXPECT_TRUE(has("SkinUnlocked", 1));
        EXPECT_EQ(pref->CurrentPlayer(), 1);
        EXPECT_EQ(fill(), 0.0f);
        EXPECT_EQ(percent(), "0%");
        EXPECT_FALSE(claimShown());
        EXPECT_EQ(pref->CurrentSkinReward(), c.nextReward);
        EXPECT_EQ(shadowName(), c.nextShadow);
        showing();
        EXPECT_EQ(fill(), c.nextStep);
        world.reset();
        store.deleteAll();
    }
}

TEST_F(SkinRewardTest, AFullMeterLeftUnclaimedMovesOnAndItsSkinStaysOneVideoAway) {
    boot();
    meter->CurrentProgress(90);
    showing();
    ASSERT_EQ(fill(), 100.0f);
    showing();
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(pref->CurrentSkinReward(), 1);
    EXPECT_EQ(shadowName(), "skin2_silhouette");
    EXPECT_TRUE(has("CheckSkinEnough", 1));
    EXPECT_FALSE(has("SkinUnlocked", 1));
    // The H key adds a showing's step while the meter is up.
    input->queueKey(eng::Key::H, true);
    frames(60);
    EXPECT_EQ(fill(), 5.0f);
}

TEST_F(SkinRewardTest, AClaimVideoThatFailsChangesNothing) {
    platform::ServiceSettings s = services_test::quietSettings(dir);
    s.rewardedVideo.showFailures = 1;
    boot(s);
    meter->CurrentProgress(90);
    showing();
    videoReady();
    meter->GetSkinReward();
    watchVideo();
    frames(60);
    EXPECT_EQ(fill(), 100.0f);
    EXPECT_TRUE(claimShown());
    EXPECT_EQ(list("SkinUnlocked"), std::vector<int>{0});
    EXPECT_EQ(pref->CurrentPlayer(), 0);
    EXPECT_EQ(pref->CurrentSkinReward(), 0);
}

TEST_F(SkinRewardTest, OnceSkinThreeIsOwnedOrOneVideoAwayTheMeterHidesForGood) {
    boot();
    pref->SkinUnlocked({0, 1, 2});
    pref->CheckSkinEnough({0, 3});
    pref->CurrentSkinReward(2);
    meter->CurrentProgress(100);
    showing();
    EXPECT_FALSE(meterShown());
    EXPECT_EQ(pref->CurrentSkinReward(), 4);
    EXPECT_EQ(services_test::ServicesTest::logCount("xong"), 1);
    for (int n = 0; n < 3; ++n) {
        showing();
        EXPECT_FALSE(meterShown());
        EXPECT_EQ(pref->CurrentSkinReward(), 4);
        EXPECT_EQ(fill(), 0.0f);
        EXPECT_EQ(list("SkinUnlocked"), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(list("CheckSkinEnough"), (std::vector<int>{0, 3}));
    }
}

}  // namespace
}  // namespace skins_test
