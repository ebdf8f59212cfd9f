// The checker's rules for blocks, spinners and items, each on a small level
// built from the shipped templates; and the game scene's shelf of templates
// that blocks release.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/loader.h"
#include "game/core/level_check.h"
#include "tests/game/core/level_check_fixture.h"
#include "game/elements/items_control.h"
#include "game/enemies/enemy_prefabs.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

using nlohmann::json;

// Feeds small level documents to the level checker and compares the findings with expected texts,
// then looks at the templates held by the loaded game scene. The fixture tests share one passing
// course: each adds its own objects and map values to it, so a finding comes from what was added.
// One test expects a given complaint for each broken setup, the other expects none for templates
// left as they ship. The shelf test stands apart and needs the full scene instead of the fixture.
class BlockItemRules : public LevelCheckFixture {
protected:
    // A passing course with `objects` added and `map` merged into its Map.
    std::vector<std::string> check(const std::string& objects, const std::string& map = "{}") {
        // Parsed anew on each call, so additions from one case never carry over to the next. Safe1
        // belongs to the passing course and also serves the cases as a plain object, one without a
        // collider, sprite or moving part.
        json doc = json::parse(R"({
            "grid": ["S       F", "#########"],
            "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
            "objects": [{"name": "Safe1", "cell": [3, 1]}]
        })");
        // The text is a comma-separated run of objects without brackets. Adding them here lets a
        // caller pass one object or twelve, and an empty text adds nothing.
        for (auto& o : json::parse("[" + objects + "]")) doc["objects"].push_back(o);
        // Merges by top-level key: adding ActiveObj keeps Type, newCamSize and SafePos, while a
        // key given again replaces the old value whole.
        doc["map"].update(json::parse(map));
        return findings(doc);
    }
};

TEST_F(BlockItemRules, EachMissingReferenceIsReportedWithItsObject) {
    // Holds the objects to add, the map values to merge and a piece of the finding that must
    // result.
    struct Case {
        const char* objects;
        const char* map;
        const char* expected;
    };
    // Each row leaves out or spoils one thing that its kind depends on. The three rows for kind 31
    // show the pattern: the first lists a group member without a collider or sprite, the second
    // leaves the groups empty, and the third omits SpriteChange. Many expected texts begin with
    // the object's path under Level7, which checks that the complaint names the right object. When
    // a message in the checker is reworded, the text here must follow.
    const Case cases[] = {
        {R"({"template": "Block", "name": "Gore", "cell": [4, 4], "set": {"SpecialGround": {"Types": 27}}})", "{}",
         "object 'Level7/Gore': SpecialGround.Board must be set (kind 27 MultiGoreGround"},
        {R"({"template": "Block", "name": "Starter", "cell": [4, 4], "set": {"SpecialGround": {"Types": 28, "Board": "Safe1"}}})", "{}",
         "object 'Level7/Starter': SpecialGround.Board must be set to an object with a MovementPlatform"},
        {R"({"template": "Block", "name": "Riser", "cell": [4, 4], "set": {"SpecialGround": {"Types": 9}}})", "{}",
         "object 'Level7/Riser': a special ground of kind 9 ChangePosGround needs a TweenPosition"},
        {R"({"template": "Block", "name": "Odd", "cell": [4, 4], "set": {"SpecialGround": {"Types": 40}}})", "{}",
         "SpecialGround.Types 40 is not a ground kind"},
        {R"({"template": "Block", "name": "Blur", "cell": [4, 4], "set": {"SpecialGround": {"Types": 23}}})", "{}",
         "object 'Level7/Blur': a special ground of kind 23 BlurGround needs a trigger collider"},
        {R"({"name": "Bare", "cell": [4, 4], "components": [{"type": "BoxCollider"}, {"type": "SpecialGround", "Types": 10}]})", "{}",
         "object 'Level7/Bare': a special ground of kind 10 CoinGround needs a SpriteRenderer"},
        {R"({"template": "Block", "name": "Swap", "cell": [4, 4], "set": {"SpecialGround": {"Types": 31, "SpriteChange": "ground_passable"}}})",
         R"({"AllGroundInlevel": ["Safe1"]})", "object 'Level7/Safe1': a member of Map.AllGroundInlevel needs a collider and a SpriteRenderer"},
        {R"({"template": "Block", "name": "Swap", "cell": [4, 4], "set": {"SpecialGround": {"Types": 31, "SpriteChange": "ground_passable"}}})",
         "{}", "object 'Level7': Map.AllGround2InLevel must not be empty (a SwitchGroupGround swaps the two groups)"},
        {R"({"template": "Block", "name": "Swap", "cell": [4, 4], "set": {"SpecialGround": {"Types": 31}}})", "{}",
         "object 'Level7/Swap': SpecialGround.SpriteChange must be set"},
        {R"({"template": "ItemBox", "name": "TaBox", "cell": [4, 4], "set": {"SpecialGround": {"Types": 24}}})", "{}",
         "object 'Level7': Map.ActiveObj must be set (kind 24 Spawnta"},
        {R"({"template": "ItemBox", "name": "KeyBox", "cell": [4, 4], "set": {"SpecialGround": {"Types": 26}}})", "{}",
         "Map.AllGroundInlevel must not be empty (kind 26 SpawnKey"},
        {R"({"template": "Spinner", "name": "Spin", "cell": [4, 4], "set": {"TrapSpin": {"Child": ["Spin/Ball1", "Spin/Ball2"]}}})", "{}",
         "object 'Level7/Spin': TrapSpin.Child must hold at least 6 arm pieces"},
        {R"({"template": "ItemTrigger", "name": "Seek", "cell": [4, 4], "set": {"ItemsControl": {"Types": 8}}})", "{}",
         "object 'Level7/Seek': ItemsControl.NextObject must be set (kind 8 HideandSeekGround)"},
        {R"({"template": "ItemTrigger", "name": "Spikes", "cell": [4, 4]})", "{}",
         "object 'Level7/Spikes': an item needs a child, the trap it shows (kind 3 InvisibleTrap)"},
        {R"({"template": "ItemTrigger", "name": "Wake", "cell": [4, 4], "set": {"ItemsControl": {"Types": 14}}})", "{}",
         "ItemsControl.objActive must list what it shows (kind 14 ActiveEnemy)"},
        {R"({"template": "ItemBomb", "name": "Odd", "cell": [4, 4], "set": {"ItemsControl": {"Types": 19}}})", "{}",
         "ItemsControl.Types 19 is not an item kind"},
        {R"({"template": "ItemTrigger", "name": "Drop", "cell": [4, 4], "set": {"ItemsControl": {"Types": 2}}})", "{}",
         "object 'Level7/Drop': an item needs a Body to fall with (kind 2 FallingItem)"},
        {R"({"template": "ItemTa", "name": "Ta", "cell": [4, 4]})", "{}", "Map.ActiveObj must be set (a Ta item shows it)"},
        {R"({"template": "ItemTa", "name": "Ta", "cell": [4, 4]})", R"({"ActiveObj": "Safe1"})",
         "object 'Level7/Safe1': Map.ActiveObj needs a SpriteRenderer"},
        {R"({"template": "ItemKey", "name": "Key", "cell": [4, 4]})", "{}", "Map.AllGroundInlevel must not be empty (a key"},
    };
    for (const Case& c : cases) {
        const auto found = check(c.objects, c.map);
        bool hit = false;
        // One finding containing the text is enough. Further findings are allowed, since a setup
        // may break more than one rule, so a row does not prove that its complaint is the only
        // one.
        for (auto& line : found) hit = hit || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(hit) << "expected: " << c.expected << "\ngot: " << ::testing::PrintToString(found);
    }
}

TEST_F(BlockItemRules, ShippedBlocksAndItemsPassAsTheyStand) {
    // No template has a "set" part, so their shipped values are what gets checked. Each stands on
    // a cell of its own, clear of the others and of Safe1 at [3, 1].
    const char* objects = R"(
        {"template": "Brick", "cell": [2, 4]}, {"template": "ItemBox", "cell": [3, 4]},
        {"template": "Block", "cell": [4, 4]}, {"template": "InvisibleBlock", "cell": [5, 4]},
        {"template": "SplitGround", "cell": [6, 4]}, {"template": "BlurWall", "cell": [7, 4]},
        {"template": "Spinner", "cell": [2, 7]}, {"template": "ItemFlip", "cell": [3, 6]},
        {"template": "ItemFalling", "cell": [4, 7]}, {"template": "ItemChuy", "cell": [5, 7]},
        {"template": "ItemMovingTrap", "cell": [6, 7]}, {"template": "ItemBuffHP", "cell": [7, 7]})";
    // The second call runs only when the check fails, to print the findings.
    EXPECT_TRUE(check(objects).empty()) << ::testing::PrintToString(check(objects));
}

TEST(ElementShelf, TheGameScenesShelfHoldsEveryItemABlockReleases) {
    GameScene game;
    // The shelf is reached through its static instance, which is why the scene has to be built
    // first and stay alive to the end of the test.
    EnemyPrefabs* shelf = EnemyPrefabs::_instance.get();
    ASSERT_TRUE(shelf);
    // Ties a shelf field to the item kind its template must carry. The field is a pointer to
    // member, so one loop can read all ten, and the text names the failing one in the trace.
    struct Slot {
        const char* field;
        std::shared_ptr<eng::Prefab> EnemyPrefabs::*which;
        itemTypes kind;
    };
    const Slot slots[] = {
        {"PrefabsItemInvisible", &EnemyPrefabs::PrefabsItemInvisible, itemTypes::Invisible},
        {"PrefabsChangeAllToCoin", &EnemyPrefabs::PrefabsChangeAllToCoin, itemTypes::ChangeAllToCoin},
        {"ItemBomb", &EnemyPrefabs::ItemBomb, itemTypes::BombItem},
        {"GiantItem", &EnemyPrefabs::GiantItem, itemTypes::GiantItem},
        {"GiantMushRoomItem", &EnemyPrefabs::GiantMushRoomItem, itemTypes::GiantMushroom},
        {"FlipItem", &EnemyPrefabs::FlipItem, itemTypes::FlipItem},
        {"Growth", &EnemyPrefabs::Growth, itemTypes::GrowthItem},
        {"Ta", &EnemyPrefabs::Ta, itemTypes::Ta},
        {"Sung", &EnemyPrefabs::Sung, itemTypes::Sung},
        {"Key", &EnemyPrefabs::Key, itemTypes::Key},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.field);
        const auto& prefab = shelf->*s.which;
        // Must stop the test on an empty slot, because the next line dereferences the template.
        ASSERT_TRUE(prefab);
        // Reads the component from the template's own root, so no copy has to be placed in the
        // world.
        const ItemsControl* item = prefab->root().getComponent<ItemsControl>();
        ASSERT_TRUE(item);
        // A filled slot is not enough: a template put in the wrong slot, such as a key under Ta,
        // would make a block release the wrong item.
        EXPECT_EQ(item->Types, s.kind);
    }
    // The coin has no row in the table above. What matters for it is the pair of tweens on its
    // root, one for position and one for alpha.
    ASSERT_TRUE(shelf->Coin);
    EXPECT_TRUE(shelf->Coin->root().getComponent<eng::TweenPosition>() && shelf->Coin->root().getComponent<eng::TweenAlpha>())
        << "a popped coin rises and fades";
}

}  // namespace
