// The level checker's rules for enemies, spawners and the wake-up trigger,
// each on a small level that breaks it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/level_check.h"
#include "tests/game/core/level_check_fixture.h"

namespace {

using nlohmann::json;

// Hands small JSON levels to the level checker and compares what it reports. check() sets the
// objects under test into an otherwise good course and returns the findings as one text, a line
// for each. One test wants that text empty for a level built from shipped templates; the other
// walks a table of broken objects and looks for the matching message.
class EnemyRules : public LevelCheckFixture {
protected:
    /// The problems of a small good course plus `objects`.
    std::string check(const std::string& objects) {
        // `objects` is a bare list without brackets or a leading comma. The comma after Safe1 is
        // added only when the list has something in it, since JSON allows no trailing comma.
        const std::string doc = R"({"grid": ["S          F", "###########"],
            "map": {"Type": 3, "newCamSize": 6, "SafePos": ["Safe1"]},
            "objects": [{"name": "Safe1", "cell": [3, 1]})" + (objects.empty() ? "" : ", " + objects) + "]}";
        // Joining the findings lets a test compare with "" for a good level and print them
        // together when it fails.
        std::string out;
        for (const std::string& f : findings(json::parse(doc))) out += f + "\n";
        return out;
    }
};

TEST_F(EnemyRules, ShippedEnemyTemplatesAndSpawnersPass) {
    EXPECT_EQ(check(R"({"template": "EnemyBasic", "cell": [5, 1]}, {"template": "EnemySmart", "cell": [6, 1.3]},
                      {"template": "EnemyPipe", "cell": [8, 1]}, {"template": "SpawnThrow", "cell": [2, 1]},
                      {"template": "BossSpawner", "cell": [4, 6]}, {"template": "EnemyShell", "name": "Sleeper", "cell": [9, 1]},
                      {"template": "EnemyWake", "cell": [7, 1], "set": {"StartEnemy": {"targetEnemy": "Sleeper"}}})"),
              "");
}

TEST_F(EnemyRules, EachRuleNamesTheObjectAndTheProblem) {
    // `objects` goes to check() as it stands; `expected` is only a part of the message, so a row
    // need not repeat the object's name or the file prefix.
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Each row starts from something valid and breaks one rule. The row without a template builds
    // its enemy from a bare component list, which is how it comes to have no Body.
    const Case cases[] = {
        {R"({"template": "EnemyBasic", "name": "E", "cell": [5, 1], "set": {"Enemy": {"Types": 11}}})",
         "object 'Level7/E': Enemy.Types 11 is not an enemy kind"},
        {R"({"template": "EnemyBasic", "name": "E", "cell": [5, 1], "tag": "Ground"})", "must be tagged \"Enemy\""},
        {R"({"template": "EnemyBasic", "name": "E", "cell": [5, 1], "set": {"Enemy": {"OriginalSizeX": 0}}})",
         "Enemy.OriginalSizeX must be above 0"},
        {R"({"name": "E", "tag": "Enemy", "cell": [5, 1], "components": [{"type": "Enemy", "OriginalSizeX": 1}]})",
         "object 'Level7/E': an enemy needs a Body"},
        {R"({"template": "EnemySmart", "name": "E", "cell": [5, 1], "set": {"Enemy": {"Layer_CheckJump": ["Ground", "Enemy"]}}})",
         "must not include its own layer 'Enemy'"},
        {R"({"template": "EnemySmart", "name": "E", "cell": [5, 1], "set": {"Enemy": {"jumpHeight": 0}}})",
         "Enemy.jumpHeight must be above 0"},
        {R"({"template": "EnemyPipe", "name": "P", "cell": [5, 1], "set": {"SpawnEnemy": {"VitrisinhEnemy": null}}})",
         "object 'Level7/P': SpawnEnemy.VitrisinhEnemy (the spawn point) must be set"},
        {R"({"template": "EnemyPipe", "name": "P", "cell": [5, 1], "set": {"SpawnEnemy": {"MaxEnemy": 0}}})",
         "SpawnEnemy.MaxEnemy must be 1 or more"},
        {R"({"template": "EnemyPipe", "name": "P", "cell": [5, 1], "set": {"SpawnEnemy": {"SpawnEnemyJump": true}}})",
         "needs a trigger collider"},
        {R"({"template": "SpawnThrow", "name": "T", "cell": [5, 1], "set": {"SpawnEnemy": {"PrefabEnemy": null}}})",
         "SpawnEnemy.PrefabEnemy must be set"},
        {R"({"template": "BossSpawner", "name": "B", "cell": [5, 6], "set": {"BossSpawnEnemy": {"PrefsEnemy": []}}})",
         "object 'Level7/B': BossSpawnEnemy.PrefsEnemy must list at least one"},
        {R"({"template": "BossSpawner", "name": "B", "cell": [5, 6], "set": {"BossSpawnEnemy": {"Time": 0, "BreakTime": 0}}})",
         "releases an enemy every frame"},
        {R"({"template": "EnemyWake", "name": "W", "cell": [5, 1]})", "object 'Level7/W': StartEnemy.targetEnemy must be set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const std::string out = check(c.objects);
        // A search, not an equality: a broken object may bring further findings without failing
        // its row.
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_NE(out.find("Level7.json: "), std::string::npos);
    }
}

}  // namespace
