// The level's own rules: screen adaptation, the coin, boss and do-not-jump
// rules, revive points and the ground groups.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/grid.h"
#include "game/enemies/enemy_prefabs.h"
#include "tests/game/core/core_fixture.h"

namespace {

// Plays small levels built in code and checks the rules their Map applies: fitting the camera to
// the screen, the coin, boss and do-not-jump rules, the revive point and the ground groups. Each
// test fills in a Map through levelTemplate, starts it with play and then works on the running
// instance that play returns. Some tests call the Map's methods directly, others let simulated
// time pass. Results are read from the Map and from the shared gameplay, camera and follow
// objects, so what one pass changes there is still in place for the next.
class MapTest : public CoreFixture {
protected:
    // Both outcomes clear _isStart, so the time scale tells them apart: a win freezes time at 0, a
    // loss leaves it at 1.
    bool won() const { return !gameplay->_isStart && world.time().timeScale() == 0; }
    bool lost() const { return !gameplay->_isStart && world.time().timeScale() == 1; }
};

TEST_F(MapTest, DelayAdaptsTheCameraToTheScreenOnce) {
    // At 4:3 the right limit grows by 2 (20 to 22), while the left limit, both x positions and the
    // switch point shrink by 2, and Pos1.y rises by ChangeYSwitchCamera (1 to 1.5). From ratio 2
    // upward only the two limits move, each down by the ratio itself: at 2.2, 20 becomes 17.8 and
    // 5 becomes 2.8.
    struct Case {
        float w, h;
        float limit, minLimit, pos1x, pos1y, pos3x, switchX, camSize;
    };
    // Limits 20 / 5, Pos1 (1, 1), Pos3 (3, -3), PosXCanSwitch 8, newCamSize 6.5.
    const Case cases[] = {
        {1024, 768, 22, 3, -1, 1.5f, 1, 6, 6.5f},        // 4:3: narrow
        {1500, 1000, 20, 5, 1, 1, 3, 8, 5},              // exactly 1.5: nothing
        {1900, 1000, 20, 5, 1, 1, 3, 8, 5},              // 1.9: nothing
        {2000, 1000, 18, 3, 1, 1, 3, 8, 5},              // exactly 2: minus the ratio
        {2200, 1000, 17.8f, 2.8f, 1, 1, 3, 8, 5},        // 2.2
    };
    for (const Case& c : cases) {
        // The screen must be measured before the level starts, because the map adapts itself while
        // play runs.
        follow->MeasureScreen(c.w, c.h);
        // The camera outlives each level, so the 6.5 left by the 4:3 case would otherwise show up
        // in the later ones.
        camera->orthographicSize = 5;
        Map* map = play(levelTemplate("Level", [](eng::GameObject&, Map& m) {
            m.FollowAllTime = true;
            m.CameraLimit = 20;
            m.CameraMinLimit = 5;
            m.Pos1 = {1, 1, -10};
            m.Pos3 = {3, -3, -10};
            m.PosXCanSwitch = 8;
            m.ChangePosXCanSwitch = true;
            m.ChangeYSwitchCamera = 0.5f;
            m.newCamSize = 6.5f;
        }));
        ASSERT_NE(map, nullptr);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(map->CameraLimit, c.limit) << at;
        EXPECT_FLOAT_EQ(map->CameraMinLimit, c.minLimit) << at;
        EXPECT_TRUE(map->Pos1 == eng::Vec3(c.pos1x, c.pos1y, -10)) << at;
        EXPECT_TRUE(map->Pos3 == eng::Vec3(c.pos3x, -3, -10)) << at;
        EXPECT_FLOAT_EQ(map->PosXCanSwitch, c.switchX) << at;
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.camSize) << at;
        // Handed to the camera, with the player as its target.
        EXPECT_FLOAT_EQ(follow->CameraLimit, c.limit) << at;
        EXPECT_TRUE(follow->FollowAllTime);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(follow->Target.get(), &player()->gameObject());
        // A second adaptation would show here: the 4:3 limit would go on from 22 to 24.
        seconds(1);  // once per level instance
        EXPECT_FLOAT_EQ(map->CameraLimit, c.limit) << at;
    }
}

TEST_F(MapTest, CoinRuleCountsDownOnTheBoardAndWinsAtZero) {
    eng::TextMesh* board = nullptr;
    Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        m.Type = TypeMap::TakeCointoWin;
        m.Coin = 2;
        m.BoardText = addNode(root, "Board", {}).addComponent<eng::TextMesh>();
    }));
    // The text to watch belongs to the running level, not to the template node that the setup
    // function filled in.
    board = map->BoardText.get();
    map->CheckType();
    EXPECT_EQ(board->text, "Collect 1 Coins");
    EXPECT_FALSE(won());
    map->CheckType();
    EXPECT_EQ(board->text, "Collect 0 Coins");
    EXPECT_TRUE(won());
    // Under another rule a coin changes nothing.
    gameplay->Replay();
    frame();
    // The replayed level starts again with Coin at 2, so it is fetched anew instead of through the
    // earlier map pointer.
    runningMap()->Type = TypeMap::Null;
    runningMap()->CheckType();
    EXPECT_EQ(runningMap()->Coin, 2);
    EXPECT_TRUE(gameplay->_isStart);
}

TEST_F(MapTest, BossBarHasOneSegmentPerHealthAndTheLastHitWins) {
    auto note = world.createDetached("Note", true);
    auto notePrefab = std::make_shared<eng::Prefab>("Note", std::move(note));
    Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        m.Type = TypeMap::Killboss;
        m.HPBoss = 3;
        m.NoteHealthBar = notePrefab;
        eng::GameObject& group = addNode(root, "GroupHealthBar", {});
        // The group starts hidden, so finding it active later shows that the boss rule switched it
        // on.
        group.setActive(false);
        m.GroupHealthBar = &group;
        auto bar = world.createDetached("HealthBarBoss", true);
        bar->addComponent<eng::Grid>();
        // The pointer is taken before the bar is moved into the group, since bar is empty
        // afterwards.
        m.HealthBarBoss = bar.get();
        world.adoptDetached(group.transform(), std::move(bar));
    }));
    ASSERT_EQ(map->healthBoss.size(), 3u);
    EXPECT_TRUE(map->GroupHealthBar->activeSelf());
    // At 16:9 the first factor is about 0.95, which gives a segment width of about 2.217 and, with
    // the 1.06 spacing, a cell width of about 2.35.
    const float w = (16.0f / 9.0f / 1.7777778f - 0.05f) * (7.0f / 3.0f);
    EXPECT_FLOAT_EQ(map->healthBoss[0]->transform().localScale().x, w);
    EXPECT_FLOAT_EQ(map->HealthBarBoss->getComponent<eng::Grid>()->cellWidth, w * 1.06f);
    // Hits take segments from the end of the list, so after two of three hits the first one must
    // be what is left.
    eng::GameObject* first = map->healthBoss[0].get();
    map->ReduceHealthBoss();
    map->ReduceHealthBoss();
    // A frame passes before counting, so that removed segments are also gone from the bar's
    // children.
    frame();
    ASSERT_EQ(map->healthBoss.size(), 1u);
    EXPECT_EQ(map->healthBoss[0].get(), first);
    EXPECT_EQ(map->HealthBarBoss->transform().childCount(), 1);
    EXPECT_FALSE(won());
    map->ReduceHealthBoss();
    EXPECT_FALSE(map->HealthBarBoss->activeSelf());
    EXPECT_TRUE(won());
}

TEST_F(MapTest, BossBarRidesWithTheCamera) {
    Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        m.Type = TypeMap::Killboss;
        m.HPBoss = 1;
        m.GroupHealthBar = &addNode(root, "GroupHealthBar", {});
    }));
    camera->transform().setPosition({12, 3, -10});
    frame();
    // Only x follows the camera: its y of 3 and z of -10 leave the group's own zeros alone.
    EXPECT_TRUE(map->GroupHealthBar->transform().position() == eng::Vec3(12, 0, 0));
}

TEST_F(MapTest, DoNotJumpCountsDownEachSecondAndDecidesOnlyAtZero) {
    for (bool jumps : {false, true}) {
        Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
            m.Type = TypeMap::DonotJump;
            m.TimeToWin = 5;
            m.Text = addNode(root, "Text", {}).addComponent<eng::TextMesh>();
            m.Text->text = "DO NOT JUMP";
        }));
        // Delay ran at 0.2 s and started the countdown; its first second ends at 1.2 s.
        EXPECT_EQ(map->Text->text, "DO NOT JUMP");
        // TimeToWin is 5, so the first full second shows 4; the loop covers 4 to 1 and the
        // deciding 0 is checked after it.
        for (int left = 4; left >= 1; --left) {
            seconds(1);
            // The count is added to the text the level started with, not to the previous second's
            // text, so the line never grows.
            EXPECT_EQ(map->Text->text, "DO NOT JUMP in " + std::to_string(left) + " seconds at all cost");
            // The jump is recorded with 4 seconds left, yet the attempt must run on until zero
            // before it counts as lost.
            if (jumps && left == 4) map->Nhayroi = true;
            // A death before the end only shows the lose panel; the attempt goes on.
            if (left == 3) player()->Lose();
            EXPECT_TRUE(gameplay->_isStart) << "decided early, " << left << " s left";
        }
        seconds(1);
        EXPECT_EQ(map->Text->text, "DO NOT JUMP in 0 seconds at all cost");
        EXPECT_EQ(jumps ? lost() : won(), true) << (jumps ? "jumped" : "did not jump");
        // A loss also sets the rule to Null, while a win leaves it as it was.
        EXPECT_EQ(map->Type, jumps ? TypeMap::Null : TypeMap::DonotJump);
        gameplay->Replay();
    }
}

TEST_F(MapTest, SafePosPicksTheRightMostPointAtOrLeftOfTheDeath) {
    Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        root.transform().find("Spawn")->setLocalPosition({-7, -2.5f, 0});
        for (float x : {2.0f, 6.0f, 10.0f})
            m.SafePos.push_back(&addNode(root, "Safe" + std::to_string(int(x)), {x, -1, 0}));
    }));
    struct Case {
        float x;
        eng::Vec3 expected;
    };
    // The bound is inclusive: 1.99 lies left of every point and falls back to the spawn, while 2
    // takes the point at 2. Past the last point, as at 50, the point at 10 still applies.
    const Case cases[] = {{-1, {-7, -2.5f, 0}}, {1.99f, {-7, -2.5f, 0}}, {2, {2, -1, 0}}, {7, {6, -1, 0}}, {10, {10, -1, 0}}, {50, {10, -1, 0}}};
    for (const Case& c : cases) {
        map->CheckSafePos(c.x);
        EXPECT_TRUE(gameplay->lastPosOnGround == c.expected) << "death at " << c.x;
    }
    // No safe points at all: the spawn point.
    map->SafePos.clear();
    map->CheckSafePos(8);
    EXPECT_TRUE(gameplay->lastPosOnGround == eng::Vec3(-7, -2.5f, 0));
}

TEST_F(MapTest, GroundGroupTurnsIntoCoinsAndShowsOrHides) {
    auto coin = world.createDetached("Coin", true);
    coin->tag = "Coin";
    // The template's collider is off, so an enabled one on the finished coin shows that the change
    // to coins turned it on.
    coin->addComponent<eng::BoxCollider>()->setEnabled(false);
    EnemyPrefabs* prefabs = world.createObject("Prefabs")->addComponent<EnemyPrefabs>();
    prefabs->Coin = std::make_shared<eng::Prefab>("Coin", std::move(coin));
    Map* map = play(levelTemplate("Level", [&](eng::GameObject& root, Map& m) {
        m.AllGroundInlevel = {&addNode(root, "G1", {1, 2, 0}), &addNode(root, "G2", {3, 2, 0})};
    }));
    map->ShowHideGroupObject(false);
    EXPECT_FALSE(map->AllGroundInlevel[0]->activeSelf());
    map->ShowHideGroupObject(true);
    EXPECT_TRUE(map->AllGroundInlevel[1]->activeSelf());
    const int before = map->transform().childCount();
    map->ChangeAllGround();
    // The grounds are hidden but stay children, so two coins raise the count by exactly two, and
    // the child at before + 1 is the second coin, standing where G2 was.
    ASSERT_EQ(map->transform().childCount(), before + 2);
    eng::GameObject& made = map->transform().child(before + 1).gameObject();
    EXPECT_EQ(made.tag, "Coin");
    EXPECT_TRUE(made.transform().position() == eng::Vec3(3, 2, 0));
    EXPECT_TRUE(made.getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(map->AllGroundInlevel[0]->activeSelf());
}

}  // namespace
