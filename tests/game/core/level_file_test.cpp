// The level reader: grid merging, names, paths below the level's root, and
// load errors that say where the problem is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "game/core/level_file.h"
#include "game/core/map.h"

namespace {

using nlohmann::json;
using level_file::Run;

std::string describe(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& r : runs)
        out += std::string(1, r.symbol) + "@" + std::to_string(r.col) + "," + std::to_string(r.row) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + ";";
    return out;
}

TEST(LevelGrid, RunsMergeIntoRectangles) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    const Case cases[] = {
        // One floor line: one piece, whatever its length.
        {{"#####"}, "#@0,0 5x1;"},
        // A gap splits a run; equal runs above each other join.
        {{"##  ##", "##  ##"}, "#@0,0 2x2;#@4,0 2x2;"},
        // Unequal widths stay apart (one rectangle each), bottom row first.
        {{"  ##", "####"}, "#@0,0 4x1;#@2,1 2x1;"},
        // A different merged symbol ends a run; unmerged symbols are single tiles.
        {{"##==##oo"}, "#@0,0 2x1;=@2,0 2x1;#@4,0 2x1;o@6,0 1x1;o@7,0 1x1;"},
        // A run interrupted in the middle line does not join across it.
        {{"###", "# #", "###"}, "#@0,0 3x1;#@0,1 1x1;#@2,1 1x1;#@0,2 3x1;"},
        // Dots and spaces are empty.
        {{"#.#"}, "#@0,0 1x1;#@2,0 1x1;"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(level_file::mergeGrid(c.lines, "#=")), c.expected) << c.lines.back();
}

class LevelFileTest : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    eng::World world{clock};
    void SetUp() override {
        eng::PhysicsWorld::install(world);       // layer names
        eng::installRenderer(world, 1280, 720);  // sprites
        level_file::install(world);
    }
    std::shared_ptr<eng::Prefab> build(const json& doc) { return level_file::buildLevel(world, doc, "Level99", "Level99.json"); }
    std::string errorOf(const json& doc) {
        try {
            build(doc);
        } catch (const level_file::LevelError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(LevelFileTest, PiecesAreNamedPlacedAndSized) {
    auto level = build(json::parse(R"({
        "grid": ["   ^^   ",
                 "S ######  F"],
        "names": {"Bridge": [4, 0]},
        "map": {"Type": 3, "newCamSize": 6.5, "SafePos": ["Safe1"]},
        "objects": [{"name": "Safe1", "cell": [5, 1]}]
    })"));
    eng::GameObject& root = level->root();
    EXPECT_EQ(root.name, "Level99");
    Map* map = root.getComponent<Map>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Type, TypeMap::Null);
    EXPECT_FLOAT_EQ(map->newCamSize, 6.5f);

    // The floor run is one ground piece of 6 tiles, named by the cell it was asked by.
    eng::Transform* bridge = root.transform().find("Bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->gameObject().tag, "Ground");
    auto* box = bridge->gameObject().getComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size().x, 6);
    EXPECT_FLOAT_EQ(box->size().y, 1);
    // Cells 2..7 of row 0: the centre is at column 4.5 from the origin (-8.5, -5).
    EXPECT_FLOAT_EQ(bridge->localPosition().x, -8.5f + 4.5f);
    EXPECT_FLOAT_EQ(bridge->localPosition().y, -5.0f);

    // Spikes keep their own collider height and grow in width only.
    eng::Transform* spikes = root.transform().find("Spikes_3_1");
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->gameObject().tag, "Trap");
    EXPECT_FLOAT_EQ(spikes->gameObject().getComponent<eng::BoxCollider>()->size().x, 2);
    EXPECT_FLOAT_EQ(spikes->gameObject().getComponent<eng::BoxCollider>()->size().y, 0.7f);

    // Feet-origin pieces stand on the top of the line below them.
    eng::Transform* spawn = root.transform().find("Spawn_0_0");
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->localPosition().y, -5.5f);
    ASSERT_NE(root.transform().find("Flag_10_0"), nullptr);

    // Paths in the level start below its root.
    ASSERT_EQ(map->SafePos.size(), 1u);
    EXPECT_EQ(map->SafePos[0].get(), &root.transform().find("Safe1")->gameObject());
    EXPECT_FLOAT_EQ(map->SafePos[0]->transform().localPosition().x, -8.5f + 5);
}

TEST_F(LevelFileTest, TemplatesNamedAfterLevelFilesResolve) {
    eng::Loader loader(world);
    auto level = loader.loadTemplate("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->root().getComponent<Map>(), nullptr);
    EXPECT_EQ(loader.loadTemplate("Level1"), level);  // built once
    // Ordinary templates still come from content/templates.
    EXPECT_EQ(loader.loadTemplate("Ground")->root().tag, "Ground");
}

TEST_F(LevelFileTest, ErrorsSayWhere) {
    const auto rows = [](int n) {
        json doc = {{"grid", json::array()}};
        for (int i = 0; i < n; ++i) doc["grid"].push_back("#");
        return doc.dump();
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"grid": ["##", "#x#"]})", "Level99.json: grid line 2, column 1: symbol 'x' is not in the legend"},
        {R"({"map": {"Coins": 3}})", "Level99.json: object 'Level99': unknown field 'Coins' on Map"},
        {R"({"map": {"Coin": "three"}})", "Level99.json: object 'Level99': field 'Map.Coin' (int): "},
        {R"({"map": {"SafePos": ["Nowhere"]}})", "field 'Map.SafePos' (list): item 0: no object at path 'Nowhere'"},
        {R"({"objects": [{"name": "A", "cell": [1, 1], "position": [0, 0]}]})", "objects item 0 ('A') gives both 'cell' and 'position'"},
        {R"({"objects": [{"template": "Coin", "name": "C", "set": {"Coin": {"x": 1}}}]})", "object 'Level99/C': unknown component type 'Coin'"},
        {R"({"grid": ["##"], "names": {"Gap": [5, 0]}})", "names 'Gap': no piece covers column 5, row 0"},
        {R"({"legend": {"xy": "Ground"}})", "legend symbol 'xy' must be one printable character"},
        {R"({"legend": {"k": {"template": "Ground", "merged": true}}})", "legend 'k': unknown key 'merged'"},
        {R"({"grid": ["k"], "legend": {"k": "NoSuchPiece"}})", "template 'NoSuchPiece' failed to load"},
        {R"({"tiles": []})", "Level99.json: unknown key 'tiles'"},
        // Far past any level: refused before any work is done on them.
        {rows(10000), "Level99.json: 'grid' has 10000 lines; a level has at most 500"},
        {json({{"grid", {std::string(50000, '#')}}}).dump(), "Level99.json: grid line 1 has 50000 columns; a level has at most 2000"},
    };
    for (auto& [doc, expected] : cases) EXPECT_NE(errorOf(json::parse(doc)).find(expected), std::string::npos) << errorOf(json::parse(doc));
}

TEST_F(LevelFileTest, ALevelThatContainsItselfIsAnErrorNotARecursion) {
    const auto dir = std::filesystem::temp_directory_path() / ("trapline-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "Level5.json") << R"({"objects": [{"template": "Level5"}]})";
    world.assets().contentDir = dir;
    std::string e;
    try {
        level_file::loadLevel(world, "Level5");
    } catch (const level_file::LevelError& err) {
        e = err.what();
    }
    std::filesystem::remove_all(dir);
    EXPECT_NE(e.find("contains itself"), std::string::npos) << e;
}

// The game scene lists every level: each is read when first used, so a broken
// one fails then (and again if asked again), saying where; a missing file fails at once.
TEST_F(LevelFileTest, ListedLevelsAreBuiltWhenFirstUsed) {
    const auto dir = std::filesystem::temp_directory_path() / ("trapline-lazy-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "Level5.json") << R"({"map": {"Coin": 3}})";
    std::ofstream(dir / "levels" / "Level6.json") << R"({"tiles": []})";
    std::ofstream(dir / "levels" / "Level7.json") << R"({"objects": [{"template": "Level7"}]})";
    world.assets().contentDir = dir;
    auto level = [&](const char* name) {
        return std::static_pointer_cast<const eng::Prefab>(world.assets().get("level", name));
    };
    auto errorOfRoot = [](const eng::Prefab& p) -> std::string {
        try {
            p.root();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    };
    const auto good = level("Level5"), broken = level("Level6"), self = level("Level7");
    std::string missing = "(no error)";
    try {
        level("Level8");
    } catch (const std::exception& e) {
        missing = e.what();
    }
    ASSERT_NE(good->root().getComponent<Map>(), nullptr);
    EXPECT_EQ(good->root().getComponent<Map>()->Coin, 3);
    EXPECT_EQ(&good->root(), &level("Level5")->root());  // built once
    for (int i = 0; i < 2; ++i) EXPECT_NE(errorOfRoot(*broken).find("Level6.json: unknown key 'tiles'"), std::string::npos) << errorOfRoot(*broken);
    EXPECT_NE(errorOfRoot(*self).find("contains itself"), std::string::npos) << errorOfRoot(*self);
    std::filesystem::remove_all(dir);
    EXPECT_NE(missing.find("Level8.json: cannot be read"), std::string::npos) << missing;
}

TEST(LevelNames, OnlyLevelNumbersAreLevelFiles) {
    EXPECT_TRUE(level_file::isLevelName("Level1"));
    EXPECT_TRUE(level_file::isLevelName("Level70"));
    for (const char* bad : {"Level", "Level1a", "../Level1", "level1", "Level 1", "Ground"})
        EXPECT_FALSE(level_file::isLevelName(bad)) << bad;
}

}  // namespace
