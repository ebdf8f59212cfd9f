// The level checker's rules, each on a small level that breaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "game/core/level_check.h"
#include "tests/game/core/level_check_fixture.h"
#include "game/core/level_rules.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using nlohmann::json;

// A piece's own rule, as an element file registers it: here, any object named
// "RuleProbe" is reported.
void probeRule(const eng::GameObject& level, const level_check::Report& report) {
    // The walk includes inactive objects and their children. The rule hands over just the object
    // and the problem; the file name and the object's path are put in front when the finding is
    // formatted.
    level_check::eachObject(level, [&](const eng::GameObject& o) {
        if (o.name == "RuleProbe") report(&o, "the probe rule saw this");
    });
}
// The variable exists so that addRule() runs during static initialisation, before the first test.
// The rule then applies to the other tests here as well, which is harmless as long as their levels
// hold no object named RuleProbe.
const bool probeRegistered = level_check::addRule("RuleProbe", &probeRule);

// Brings the two ways a level can be turned down into one list of strings, so that a case need not
// say whether the loader or a rule objects.
class LevelCheckTest : public LevelCheckFixture {
protected:
    // The loader's refusal, as the checker reports a level that does not load, or the rules' findings.
    std::vector<std::string> check(const std::string& doc) {
        // Only the loader's error is caught. A typing mistake in a test document makes json::parse
        // throw its own exception, which fails the test instead of passing for a finding.
        try {
            return findings(json::parse(doc));
        } catch (const eng::LoadError& e) {
            // A refused level yields this one line, because the rules have no built level to look
            // at.
            return {e.what()};
        }
    }
};

// A small course that passes: one spawn, a safe point, ground to a reachable flag.
const char* kGood = R"({
    "grid": ["S       F", "#########"],
    "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
    "objects": [{"name": "Safe1", "cell": [3, 1]}]
})";

// The baseline for the tests below that reuse this course: a finding there must come from what
// they changed.
TEST_F(LevelCheckTest, AGoodLevelPasses) { EXPECT_TRUE(check(kGood).empty()); }

// The documents are small courses that differ from a passing one in the point under test. The
// first group builds and is caught by the rules, the middle group is refused by the loader, and
// the last group is again left to the rules.
TEST_F(LevelCheckTest, EachRuleNamesFileObjectAndProblem) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // Cells count from the left and from the bottom row, both from 0: a flag in column 11 of the
    // upper of two rows is Flag_11_1. Numbers meet a general range of -1e6 to 1e6 before the
    // field's own, so a newCamSize of 1e300 fails the first and -5 the second. A Coin of
    // 4294967297 is 2 to the 32nd plus 1, which would turn into a plausible 1 if it were cut to 32
    // bits.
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
        // Values that leave nothing to play: the loader refuses them with file, object and field.
        {R"({"grid": ["S  F", "####"], "map": {"Type": 7, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Level7.json: object 'Level7': field 'Map.Type' (kind number): must be from 1 to 4, got 7"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 0, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Level7.json: object 'Level7': field 'Map.newCamSize' (float): must be above 0 and at most 100, got 0"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": -5, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "field 'Map.newCamSize' (float): must be above 0 and at most 100, got -5"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 1e300, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "field 'Map.newCamSize' (float): expected a number from -1e6 to 1e6, got number 1e+300"},
        {R"({"origin": [-1e9, 0], "grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Level7.json: 'origin' must lie within 100000 units of the origin"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1e9, 1]}]})",
         "Level7.json: objects item 0 ('A'): 'cell' must lie within 100000 units"},
        {R"({"grid": ["S  F", "####"], "names": {"X": [1e12, 0]}, "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "Level7.json: names 'X' must lie within 100000 units"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
             "objects": [{"name": "A", "cell": [1, 1]}, {"template": "Ground", "name": "Flat", "cell": [2, 2], "set": {"BoxCollider": {"size": [1, 0]}}}]})",
         "Level7.json: object 'Level7/Flat': field 'BoxCollider.size' (vec2): must be above 0 and at most 1e+06, got 0"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
             "objects": [{"name": "A", "cell": [1, 1]}, {"template": "Ground", "name": "Inside", "cell": [2, 2], "set": {"BoxCollider": {"size": [-1, 1]}}}]})",
         "field 'BoxCollider.size' (vec2): must be above 0 and at most 1e+06, got -1"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
             "objects": [{"name": "A", "cell": [1, 1]}, {"template": "Ground", "name": "Far", "cell": [2, 2], "set": {"BoxCollider": {"offset": [2147483648, 0]}}}]})",
         "object 'Level7/Far': field 'BoxCollider.offset' (vec2): expected a number from -1e6 to 1e6, got number 2147483648"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
             "objects": [{"name": "A", "cell": [1, 1]}, {"template": "Ground", "name": "Huge", "cell": [2, 2], "set": {"BoxCollider": {"size": [1e30, 1]}}}]})",
         "field 'BoxCollider.size' (vec2): expected a number from -1e6 to 1e6, got number 1e+30"},
        {R"({"grid": ["S  F", "####"], "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"], "Coin": 4294967297}, "objects": [{"name": "A", "cell": [1, 1]}]})",
         "field 'Map.Coin' (int): expected a whole number of 32 bits"},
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
        // One matching line is enough, since a broken level may give further findings. The match
        // is on part of the line, which lets many cases leave out the file and object in front.
        for (auto& line : found) hit = hit || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(hit) << "expected: " << c.expected << "\ngot: " << ::testing::PrintToString(found);
    }
}

// The flag stands in column 9 on a ledge whose wall in column 7 rises through rows 1 to 5,
// straight from the ground. The two levels differ in the cloud alone, so the cloud must be what
// makes the flag reachable.
TEST_F(LevelCheckTest, ASpringyCloudReachesHigherThanAJump) {
    const char* tall = R"({
        "grid": ["         F", "       ###", "       #  ", "       #  ", "       #  ", "S      #  ", "##########"],
        "map": {"Type": 3, "newCamSize": 6, "SafePos": ["A"]},
        "objects": [{"name": "A", "cell": [1, 1]} %s]
    })";
    // The course text is a format string with a single %s, so it may hold no other percent sign.
    // Text beyond 1023 characters would be cut off and no longer parse.
    char without[1024], with[1024];
    std::snprintf(without, sizeof without, tall, "");
    std::snprintf(with, sizeof with, tall, R"(, {"template": "SpringCloud", "cell": [4, 1.5]})");
    // Needed for the other half to mean anything: if a plain jump reached the ledge, the level
    // with the cloud would pass anyway.
    EXPECT_FALSE(check(without).empty());
    EXPECT_TRUE(check(with).empty()) << ::testing::PrintToString(check(with));
}

TEST_F(LevelCheckTest, APieceRuleRunsOnHiddenObjectsToo) {
    // Stops here if the rule was not registered, as the comparison below would then fail for a
    // reason that has nothing to do with hidden objects.
    ASSERT_TRUE(probeRegistered);
    const char* doc = R"({
        "grid": ["S       F", "#########"],
        "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
        "objects": [{"name": "Safe1", "cell": [3, 1]},
                    {"name": "Hidden", "active": false, "children": [{"name": "RuleProbe"}]}]
    })";
    // Compares the whole list, so the probe must be reported exactly once and nothing else may be
    // found. The path runs from the level's root through the inactive parent.
    EXPECT_EQ(check(doc), std::vector<std::string>{"Level7.json: object 'Level7/Hidden/RuleProbe': the probe rule saw this"});
}

// Colliders of any piece, however they came to be (a template, code that built
// the level): a shape the simulation cannot hold is reported where it is.
TEST_F(LevelCheckTest, EveryColliderHasAShapeTheSimulationHolds) {
    // Built from the good course and spoilt afterwards in code, because the loader refuses a size
    // of 0 in a file before the checker could see it.
    auto level = level_file::buildLevel(world, json::parse(kGood), "Level7", "Level7.json");
    // Relies on the first child of the root being ground with a BoxCollider. Its name is read from
    // the object further down, so the test does not depend on how ground pieces are named.
    eng::GameObject& ground = level->root().transform().child(0).gameObject();
    ground.getComponent<eng::BoxCollider>()->setSize({0, 1});
    eng::GameObject& flag = level->root().transform().find("Flag_8_1")->gameObject();
    // 2e5 is twice the 100000 units that the loader allows for a cell in a file, and it shows up
    // in the finding as 200000.
    flag.transform().setLocalPosition({2e5f, 0, 0});
    std::vector<std::string> found;
    for (auto& v : level_check::checkLevel(*level, "Level7.json")) found.push_back(level_check::format(v));
    // Looks through all findings, because the moved flag and the flat ground are reported
    // separately and their order does not matter.
    const auto has = [&](const std::string& text) {
        for (auto& line : found)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("object 'Level7/" + ground.name + "': BoxCollider.size must be above 0 on both axes, got (0, 1)"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(has("object 'Level7/Flag_8_1")) << ::testing::PrintToString(found);
    // The text stops after the x value, so the test does not fix how the rest of the position is
    // written.
    EXPECT_TRUE(has("lies out of the world's reach, at (200000")) << ::testing::PrintToString(found);
}

// Levels arrive out of order: a content folder with levels 1 and 3 passes when
// PrefabsMap holds null in slot 2, and says what it expects otherwise.
TEST_F(LevelCheckTest, AMissingLevelIsANullSlotInPrefabsMap) {
    eng::TempDir content;
    // Kept so that the world can be pointed back at the real content after each check.
    const auto shipped = world.assets().contentDir;
    // The other content is linked rather than copied, so the levels still find what they are built
    // from. The folders levels and scenes are left out: through a link, the files written below
    // would land in the shipped content.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "levels" && entry.path().filename() != "scenes")
            std::filesystem::create_directory_symlink(entry.path(), content.path() / entry.path().filename());
    std::filesystem::create_directories(content.path() / "levels");
    std::filesystem::create_directories(content.path() / "scenes");
    // Level 3 without a Level 2 makes the gap. Both levels get an .input file beside them, so
    // nothing but PrefabsMap differs between the three checks.
    for (const char* name : {"Level1", "Level3"}) {
        std::ofstream(content.path() / "levels" / (std::string(name) + ".json")) << kGood;
        std::ofstream(content.path() / "levels" / (std::string(name) + ".input")) << "0 down right\n";
    }
    // Writes a scene holding the given PrefabsMap over the one before, runs the full check on the
    // temporary content and returns the formatted findings. The content folder is switched for the
    // length of the check.
    auto withMap = [&](const json& prefabsMap) {
        // In this library a brace list made up of pairs that start with a string becomes an
        // object, and other lists become arrays. The extra braces around the object and around its
        // component therefore make the two arrays of one item that a scene needs.
        const json scene = {{"objects", {{{"name", "GameplayControl"},
                                          {"components", {{{"type", "GameplayControl"}, {"PrefabsMap", prefabsMap}}}}}}}};
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before checkAll() reads it.
        std::ofstream(content.path() / "scenes" / "Game.json") << scene.dump();
        world.assets().contentDir = content.path();
        std::vector<std::string> out;
        for (auto& v : level_check::checkAll(world)) out.push_back(level_check::format(v));
        world.assets().contentDir = shipped;
        return out;
    };
    // Slot and level number differ by one: index 0 is Level1, index 1 the null for the gap, index
    // 2 Level3.
    EXPECT_TRUE(withMap(json::array({"Level1", nullptr, "Level3"})).empty());
    const auto gapFilled = withMap(json::array({"Level1", "Level2", "Level3"}));
    // Asserted, not expected, because the next line reads the first element. Exactly one finding
    // also shows that a wrong slot does not bring complaints about its neighbours.
    ASSERT_EQ(gapFilled.size(), 1u);
    EXPECT_NE(gapFilled[0].find("item 1 is \"Level2\", expected null (no Level2.json)"), std::string::npos) << gapFilled[0];
    // The highest level number present sets the length: with Level3 in the folder the list needs 3
    // items, although only two levels exist. A list that is too short gives that one finding and
    // none for the slots it lacks.
    const auto tooShort = withMap(json::array({"Level1"}));
    ASSERT_EQ(tooShort.size(), 1u);
    EXPECT_NE(tooShort[0].find("must have 3 items"), std::string::npos) << tooShort[0];
}

}  // namespace
