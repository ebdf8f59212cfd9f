// The level play controller: level changes, win accounting, replay, the
// revive sequence, the death count and the analytics names.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "tests/game/core/core_fixture.h"

namespace {

// Calls the controller's methods directly on the small scene of CoreFixture and steps frames where
// a result needs time. Tests that need a running player go through play(), which waits a quarter
// second for the level to settle; several then win, which freezes the time scale at 0, and check
// that the way out brings back time, panels and _isStart. The death count test stands apart: it
// builds its own worlds over a store on disk to imitate two runs of the game.
class GameplayControlTest : public CoreFixture {};

// Three digits are a minimum width, not a limit: 1000 keeps its four.
TEST(MordifyNumber, PadsToThreeDigits) {
    const std::pair<int, const char*> cases[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {1000, "1000"}};
    for (auto [n, text] : cases) EXPECT_EQ(GameplayControl::MordifyNumber(n), text);
}

// No level is loaded here: the win is booked on CurrentIDLevel alone. The first win takes the keys
// from 5 to 7 and adds 3 to the passed list; the second finds 3 already there, so keys, list and
// completed count stay.
TEST_F(GameplayControlTest, FirstWinPaysTwoKeysOnceSecondWinNothing) {
    gameplay->CurrentIDLevel = 3;
    pref->KeyCount(5);
    gameplay->Playerwin();
    EXPECT_EQ(gameplay->LabelKeyCollect->text, "x2");
    EXPECT_EQ(pref->KeyCount(), 7);
    EXPECT_EQ(pref->LevelPass(), (std::vector<int>{0, 3}));
    // The list is stored joined by dashes, with the leading 0 that it holds before any win.
    EXPECT_EQ(store.getString("LevelPass"), "0-3");
    EXPECT_EQ(pref->LevelCompleted(), 1);

    gameplay->Playerwin();
    EXPECT_EQ(gameplay->LabelKeyCollect->text, "0");
    EXPECT_EQ(pref->KeyCount(), 7);
    EXPECT_EQ(pref->LevelPass(), (std::vector<int>{0, 3}));
    EXPECT_EQ(pref->LevelCompleted(), 1);
}

TEST_F(GameplayControlTest, SelectLevelLeavesExactlyOneLevel) {
    gameplay->PrefabsMap = {levelTemplate("A"), levelTemplate("B")};
    gameplay->SelectLevel(1);
    frame();
    gameplay->SelectLevel(2);
    // CurrentMap is read before a frame runs, the number of children after one, when the old level
    // must be gone.
    EXPECT_EQ(runningMap()->gameObject().name, "B");  // the new map registers at once
    frame();
    ASSERT_EQ(levels->transform().childCount(), 1);
    EXPECT_EQ(levels->transform().child(0).gameObject().name, "B");
    EXPECT_TRUE(panelIngame->activeSelf());
    EXPECT_FALSE(panelMainmenu->activeSelf());
    // Numbers without a level change nothing.
    for (int bad : {0, 3, -1}) {
        // Levels count from 1, so with two prefabs 0 and 3 lie just outside the range.
        gameplay->SelectLevel(bad);
        frame();
        ASSERT_EQ(levels->transform().childCount(), 1);
        EXPECT_EQ(runningMap()->gameObject().name, "B");
    }
}

TEST_F(GameplayControlTest, ReplayFromTheFrozenWinPanelStartsAFreshLiveAttempt) {
    play(levelTemplate("Level1"));
    Map* first = runningMap();
    player()->Win();
    EXPECT_EQ(world.time().timeScale(), 0);
    EXPECT_FALSE(gameplay->_isStart);
    panelWin->setActive(true);
    panelPause->setActive(true);
    // Moved off the start so that the return to x 0 can be seen.
    camera->transform().setPosition({15, 0, -10});

    gameplay->Replay();
    frame();
    EXPECT_EQ(world.time().timeScale(), 1);
    EXPECT_TRUE(gameplay->_isStart);
    EXPECT_FALSE(panelWin->activeSelf());
    EXPECT_FALSE(panelPause->activeSelf());
    EXPECT_TRUE(camera->transform().position() == eng::Vec3(0, 0, -10));
    // The old map is compared by address and not dereferenced, since its level has been replaced.
    EXPECT_NE(runningMap(), first);
    EXPECT_EQ(levels->transform().childCount(), 1);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->gameObject().transform().isChildOf(runningMap()->transform()));
}

TEST_F(GameplayControlTest, LevelButtonFadeUsesRealTimeEvenWhenFrozen) {
    eng::GameObject* cover = world.createObject("Flash");
    auto* fade = cover->addComponent<eng::TweenAlpha>();
    fade->duration = 0.5f;
    cover->setActive(false);
    gameplay->FlashScene = fade;
    gameplay->PrefabsMap = {levelTemplate("Level1")};
    world.time().setTimeScale(0);
    gameplay->PlayTweenSelectLevel(1);
    EXPECT_TRUE(cover->activeSelf());
    // The fade lasts 0.5 s: at 0.45 s no level exists, at 0.55 s it is built behind the cover, and
    // at 1.45 s the cover is off. The time scale is 0 at the start, so a wait in scaled time would
    // not get there.
    seconds(0.45);
    EXPECT_EQ(levels->transform().childCount(), 0);
    seconds(0.1);
    EXPECT_EQ(levels->transform().childCount(), 1);
    EXPECT_TRUE(cover->activeSelf());
    seconds(0.9);
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(GameplayControlTest, HomeLeavesTheLevelForTheMenu) {
    play(levelTemplate("Level1"));
    player()->Win();
    panelWin->setActive(true);
    gameplay->BtnHome();
    frame();
    EXPECT_EQ(levels->transform().childCount(), 0);
    EXPECT_TRUE(gameplay->_isStart);
    EXPECT_EQ(world.time().timeScale(), 1);
    EXPECT_FALSE(panelWin->activeSelf());
    EXPECT_TRUE(panelMainmenu->activeSelf());
    EXPECT_FALSE(panelIngame->activeSelf());
}

TEST_F(GameplayControlTest, ReviveRebuildsTheLevelWithThePlayerAtTheSafePoint) {
    struct Case {
        eng::Vec3 safe;
        bool narrow;
        eng::Vec3 camera;  // where the camera is right after the revive
    };
    const Case cases[] = {
        {{4, -2.5f, 0}, false, {9, 0, -10}},     // x 0 or more: the camera is left alone
        {{-3, -2.5f, 0}, false, {0, 0, -10}},    // left of 0: the level's start
        {{-3, -2.5f, 0}, true, {-2, 0, -10}},    // ... shifted on narrow screens
    };
    for (const Case& c : cases) {
        // 1024x768 is a ratio of 1.33, which shifts the start by 2 to x -2; 1280x720 is 1.78 and
        // leaves it at 0.
        follow->MeasureScreen(c.narrow ? 1024.0f : 1280.0f, c.narrow ? 768.0f : 720.0f);
        play(levelTemplate("Level1"));
        gameplay->lastPosOnGround = c.safe;
        gameplay->DelayRevive();
        seconds(0.55);  // the level was rebuilt
        // Set between the rebuild at 0.5 s and the placing of the player, so x 9 survives if the
        // revive leaves the camera alone.
        camera->transform().setPosition({9, 0, -10});  // wherever the follow left it
        seconds(0.15);
        ASSERT_NE(player(), nullptr);
        EXPECT_TRUE(player()->transform().localPosition() == c.safe);
        EXPECT_TRUE(camera->transform().position() == c.camera);
        EXPECT_TRUE(gameplay->_isStart);
        EXPECT_EQ(levels->transform().childCount(), 1);
    }
}

TEST_F(GameplayControlTest, DeveloperKeyQReplays) {
    auto* input = world.addSystem(std::make_unique<eng::Input>());
    play(levelTemplate("Level1"));
    Map* first = runningMap();
    player()->Win();
    // The key is queued while the win has time frozen; the replay must still come in the next
    // frame.
    input->queueKey(eng::Key::Q, true);
    frame();
    EXPECT_NE(runningMap(), first);
    EXPECT_TRUE(gameplay->_isStart);
    EXPECT_EQ(world.time().timeScale(), 1);
}

TEST_F(GameplayControlTest, SpawnedEffectGoesAfterItsTime) {
    play(levelTemplate("Level1"));
    auto efx = std::make_shared<eng::Prefab>("Efx", world.createDetached("Efx", true));
    // A life of 0.66 s is bracketed by the checks at about 0.6 s and 0.7 s.
    gameplay->SpawnEfx(efx, {2, 3, 0}, 0.66f);
    eng::Transform* made = runningMap()->transform().find("Efx");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->position() == eng::Vec3(2, 3, 0));
    // The Ref turns false once the object is destroyed, where the raw pointer would dangle.
    eng::Ref<eng::GameObject> ref(&made->gameObject());
    seconds(0.6);
    EXPECT_TRUE(ref);
    seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST(DeathCount, SurvivesARestartAndShowsOnTheFirstFrame) {
    std::mt19937_64 rng(std::random_device{}());
    // A random name keeps test processes running side by side out of each other's store.
    const auto dir = std::filesystem::temp_directory_path() / ("trapline-deaths-" + std::to_string(rng()));
    for (int run = 0; run < 2; ++run) {
        eng::KeyValueStore store;
        store.open(dir);
        eng::KeyValueStore::setCurrent(&store);
        {
            // The inner block ends the world while its store is still open and current.
            eng::VirtualClock clock;
            eng::World world(clock);
            eng::GameObject* g = world.createObject("Gameplay");
            auto* gameplay = g->addComponent<GameplayControl>();
            gameplay->LabelDeathCount = world.createObject("Label")->addComponent<eng::Label>();
            world.runFrame(1.0 / 60);
            EXPECT_EQ(gameplay->LabelDeathCount->text, run == 0 ? "0" : "2");
            if (run == 0) {
                gameplay->PlayerDeath();
                // PlayerDeath() makes the count 1, and setting it to the count plus one makes it
                // 2; the label must follow both ways. The second run then reads that 2 from disk.
                gameplay->DeathCount(gameplay->DeathCount() + 1);
                EXPECT_EQ(gameplay->LabelDeathCount->text, "2");
            }
        }
        eng::KeyValueStore::setCurrent(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
