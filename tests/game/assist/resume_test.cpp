// Resuming after the app was killed, in the real game scene: the point kept
// while a level is played (its start, then each safe point passed, dropped at
// any end), and the title page's offer to carry on from it.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/assist/resume_point.h"
#include "game/core/map.h"
#include "game/core/spawn_player.h"
#include "game/progress/assist_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

// Plays the real game scene and reads back, through ResumePoint::stored(), what play has left in
// the store. The tests of the offer go the other way: they put a point in the store first, run one
// frame, and then look for the panel on the title page. A scene is built anew for each attempt, so
// no test leans on the point another one left.
const std::string kOffer = "Canvas/PanelMainmenu/PanelMain1/PanelResume";

// Counts the log lines that begin with the prefix: rfind from position 0 can match at index 0 and
// nowhere else. The count runs from the last clearRecent().
size_t writes() {
    size_t n = 0;
    for (const std::string& line : eng::log::recent()) n += line.rfind("Resume point: ", 0) == 0 ? 1 : 0;
    return n;
}

eng::Vec3 localOf(GameScene& s, const std::string& name) {
    eng::Transform* t = s.play().CurrentMap->transform().find(name);
    if (!t) throw std::runtime_error("no " + name + " in the level");
    return t->localPosition();
}

eng::Vec3 spawnPoint(GameScene& s) { return s.world.findFirst<SpawnPlayer>()->transform().localPosition(); }

// Holds right until the player is past `x` (world).
void runPast(GameScene& s, float x) {
    // The key stays down across frames. The bound of 600 ends the loop if something blocks the
    // way, and the frame after the release lets the input take it.
    s.input->queueKey(eng::Key::Right, true);
    for (int i = 0; i < 600 && s.player()->transform().position().x <= x; ++i) s.frames(1);
    s.input->queueKey(eng::Key::Right, false);
    s.frames(1);
}

}  // namespace

TEST(Resume, KeptAtTheStartAndAtEachSafePointPassedNotEveryFrame) {
    GameScene s;
    eng::log::clearRecent();
    s.enterLevel(3);
    auto at = ResumePoint::stored();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->level, 3);
    EXPECT_TRUE(at->position == spawnPoint(s)) << "before the first safe point a revive uses the spawn point";
    EXPECT_FALSE(at->superBossX);
    EXPECT_EQ(writes(), 1u);

    // World x, because runPast() compares world positions; the kept point is local and is compared
    // through localOf().
    const float safe1 = s.play().CurrentMap->transform().find("Safe1")->position().x;
    runPast(s, safe1 + 0.5f);
    // A further second of frames: a write per frame would push the count far beyond 2.
    s.seconds(1);
    at = ResumePoint::stored();
    ASSERT_TRUE(at);
    EXPECT_TRUE(at->position == localOf(s, "Safe1"));
    EXPECT_EQ(writes(), 2u) << "one write at the start, one at the safe point";

    // A death ends the attempt: nothing is left to carry on.
    s.player()->Lose();
    s.frames(1);
    EXPECT_FALSE(ResumePoint::stored());
    s.play().Replay();
    s.frames(3);
    EXPECT_TRUE(ResumePoint::stored()) << "a new attempt starts anew";
    s.play().BtnHome();
    s.frames(2);
    EXPECT_FALSE(ResumePoint::stored()) << "nor after the way home";
    s.enterLevel(3);
    s.player()->Win();
    s.frames(1);
    EXPECT_FALSE(ResumePoint::stored()) << "nor after a win";
}

TEST(Resume, SwitchedOffNothingIsKeptOrOffered) {
    GameScene s;
    AssistPref::set(AssistOption::Resume, false);
    ResumePoint{3, {3.5f, -2.5f, 0}, {}}.store();
    s.frames(1);
    EXPECT_FALSE(s.shown(kOffer));
    // Removes the point stored by hand, so that one found after entering the level could come from
    // play alone.
    ResumePoint::clear();
    s.enterLevel(3);
    s.frames(5);
    EXPECT_FALSE(ResumePoint::stored());
}

TEST(Resume, TheTitlePageOffersToCarryOnFromThePointARevivewouldUse) {
    GameScene s;
    ResumePoint{3, {3.5f, -2.5f, 0}, {}}.store();
    s.frames(1);
    ASSERT_TRUE(s.shown(kOffer));
    EXPECT_NE(s.at(kOffer + "/Dialog/Text").getComponent<eng::Label>()->text.find("Level 3"), std::string::npos);
    s.tap(kOffer + "/Dialog/BtnContinue");
    EXPECT_FALSE(s.shown(kOffer));
    s.seconds(1.5);
    ASSERT_NE(s.player(), nullptr);
    EXPECT_EQ(s.play().CurrentIDLevel, 3);
    EXPECT_TRUE(s.play()._isStart);
    EXPECT_TRUE(s.shown("Canvas/PanelIngame"));
    EXPECT_NEAR(s.player()->transform().localPosition().x, 3.5f, 1e-3);
    EXPECT_NEAR(s.player()->transform().localPosition().y, -2.5f, 0.05f);
    EXPECT_NE(s.events().find("Playlevel_003"), std::string::npos);
}

TEST(Resume, TheLevelScreenChoiceDropsThePoint) {
    GameScene s;
    ResumePoint{2, {0, -2.5f, 0}, {}}.store();
    s.frames(1);
    s.tap(kOffer + "/Dialog/BtnLevels");
    EXPECT_FALSE(s.shown(kOffer));
    EXPECT_TRUE(s.shown("Canvas/PanelMainmenu/PanelSelectLevel"));
    EXPECT_FALSE(ResumePoint::stored());
}

TEST(Resume, APointThatDoesNotReadOrNamesNoLevelOfThisBuildIsNotOffered) {
    // Four strings have five fields and one bad value: 99 and 0 name no level, x is no number, and
    // nan can parse as a float yet is no position. The second string stops after three fields.
    for (const char* stored : {"99;0;0;0;-", "3;0;0", "3;x;0;0;-", "0;0;0;0;-", "3;0;nan;0;-"}) {
        SCOPED_TRACE(stored);
        GameScene s;
        s.store.setString("Assist_ResumePoint", stored);
        s.frames(1);
        EXPECT_FALSE(s.shown(kOffer));
    }
}
