// The level checker's rules, each on a small level that breaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "game/core/level_check.h"
#include "game/core/level_file.h"
#include "game/core/level_rules.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using nlohmann::json;

// A piece's own rule, as an element file registers it: here, any object named
// "RuleProbe" is reported.
void probeRule(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachObject(level, [&](const eng::GameObject& o) {
        if (o.name == "RuleProbe") report(&o, "the probe rule saw this");
    });
}
const bool probeRegistered = level_check::addRule("RuleProbe", &probeRule);

class LevelCheckTest : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    eng::World world{clock};
    void SetUp() override {
        eng::PhysicsWorld::install(world);
        eng::installRenderer(world, 1280, 720);
        eng::registerSkeletonLoader(world.assets());
        level_file::install(world);
    }
    std::vector<std::string> check(const std::string& doc) {
        auto level = level_file::buildLevel(world, json::parse(doc), "Level7", "Level7.json");
        std::vector<std::string> out;
        for (auto& v : level_check::checkLevel(*level, "Level7.json")) out.push_back(level_check::format(v));
        return out;
    }
};

// A small course that passes: one spawn, a safe point, ground to a reachable flag.
const char* kGood = R"({
    "grid": ["S       F", "#########"],
    "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
    "objects": [{"name": "Safe1", "cell": [3, 1]}]
})";

TEST_F(LevelCheckTest, AGoodLevelPasses) { EXPECT_TRUE(check(kGood).empty()); }

TEST_F(LevelCheckTest, EachRuleNamesFileObjectAndProblem) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Level7.json: object 'Level7': Map.newCamSize must be given"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6}})",
         "Level7.json: object 'Level7': Map.SafePos needs at least one safe point"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["B", "A"]},
             "objects": [{"name": "A", "cell": [1, 1]}, {"name": "B", "cell": [2, 1]}]})",
         "Level7.json: object 'Level7/A': safe points must be in increasing x"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Box/A"]},
             "objects": [{"name": "Box", "cell": [1, 1], "children": [{"name": "A"}]}]})",
         "object 'Level7/Box/A': a safe point must be a direct child of the level"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 1, "Coin": 0, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.Coin must be 1 or more under TakeCointoWin"},
        {R"({"grid": ["S o F", "#####"], "map": {"Type": 1, "Coin": 2, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.Coin is 2 but only 1 coins can be reached"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 2, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.HPBoss must be 1 or more under Killboss"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 4, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.TimeToWin must be 1 or more under DonotJump"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 7, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.Type 7 is not a win rule"},
        {R"({"grid": ["S S F", "#####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "a level needs exactly one spawn point (SpawnPlayer), it has 2"},
        {R"({"grid": ["S    ", "#####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "a level without a win rule needs a finish flag"},
        // The flag stands beyond a gap no jump clears.
        {R"({"grid": ["S          F", "###      ###"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "object 'Level7/Flag_11_1': no finish flag can be reached from the spawn point"},
        // ... or on a ledge too high, with only spikes to step on.
        {R"({"grid": ["        F", "     ####", "     #   ", "     #   ", "S  ^^#   ", "#########"],
             "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "no finish flag can be reached"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"], "FollowAllTime": true, "CameraLimit": 2, "CameraMinLimit": 4},
             "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Map.CameraMinLimit must be below Map.CameraLimit"},
    };
    for (const Case& c : cases) {
        const auto found = check(c.doc);
        bool hit = false;
        for (auto& line : found) hit = hit || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(hit) << "expected: " << c.expected << "\ngot: " << ::testing::PrintToString(found);
    }
}

TEST_F(LevelCheckTest, ASpringyCloudReachesHigherThanAJump) {
    const char* tall = R"({
        "grid": ["         F", "       ###", "       #  ", "       #  ", "       #  ", "S      #  ", "##########"],
        "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
        "objects": [{"name": "A", "cell": [1, 1]} %s]
    })";
    char without[1024], with[1024];
    std::snprintf(without, sizeof without, tall, "");
    std::snprintf(with, sizeof with, tall, R"(, {"template": "SpringCloud", "cell": [4, 1.5]})");
    EXPECT_FALSE(check(without).empty());
    EXPECT_TRUE(check(with).empty()) << ::testing::PrintToString(check(with));
}

TEST_F(LevelCheckTest, APieceRuleRunsOnHiddenObjectsToo) {
    ASSERT_TRUE(probeRegistered);
    const char* doc = R"({
        "grid": ["S       F", "#########"],
        "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
        "objects": [{"name": "Safe1", "cell": [3, 1]},
                    {"name": "Hidden", "active": false, "children": [{"name": "RuleProbe"}]}]
    })";
    EXPECT_EQ(check(doc), std::vector<std::string>{"Level7.json: object 'Level7/Hidden/RuleProbe': the probe rule saw this"});
}

// Levels arrive out of order: a content folder with levels 1 and 3 passes when
// PrefabsMap holds null in slot 2, and says what it expects otherwise.
TEST_F(LevelCheckTest, AMissingLevelIsANullSlotInPrefabsMap) {
    eng::TempDir content;
    const auto shipped = world.assets().contentDir;
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "levels" && entry.path().filename() != "scenes")
            std::filesystem::create_directory_symlink(entry.path(), content.path() / entry.path().filename());
    std::filesystem::create_directories(content.path() / "levels");
    std::filesystem::create_directories(content.path() / "scenes");
    for (const char* name : {"Level1", "Level3"}) {
        std::ofstream(content.path() / "levels" / (std::string(name) + ".json")) << kGood;
        std::ofstream(content.path() / "levels" / (std::string(name) + ".input")) << "0 down right\n";
    }
    auto withMap = [&](const json& prefabsMap) {
        const json scene = {{"objects", {{{"name", "GameplayControl"},
                                          {"components", {{{"type", "GameplayControl"}, {"PrefabsMap", prefabsMap}}}}}}}};
        std::ofstream(content.path() / "scenes" / "Game.json") << scene.dump();
        world.assets().contentDir = content.path();
        std::vector<std::string> out;
        for (auto& v : level_check::checkAll(world)) out.push_back(level_check::format(v));
        world.assets().contentDir = shipped;
        return out;
    };
    EXPECT_TRUE(withMap(json::array({"Level1", nullptr, "Level3"})).empty());
    const auto gapFilled = withMap(json::array({"Level1", "Level2", "Level3"}));
    ASSERT_EQ(gapFilled.size(), 1u);
    EXPECT_NE(gapFilled[0].find("item 1 is \"Level2\", expected null (no Level2.json)"), std::string::npos) << gapFilled[0];
    const auto tooShort = withMap(json::array({"Level1"}));
    ASSERT_EQ(tooShort.size(), 1u);
    EXPECT_NE(tooShort[0].find("must have 3 items"), std::string::npos) << tooShort[0];
}

}  // namespace
