// The coverage report on a folder of two small levels: each kind value and
// level piece with the levels it appears in (what a spawner releases, and what
// a block takes from the game scene's shelf, count for its level), and the
// values and pieces no level uses.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "game/core/level_coverage.h"
#include "tests/game/core/level_check_fixture.h"

namespace {

class LevelCoverageTest : public LevelCheckFixture {
protected:
    level_check::Coverage cover() {
        return level_check::coverageOf(world, eng::defaultContentDir().parent_path() / "tests/game/core/fixtures/coverage");
    }
};

std::set<int> levels(const level_check::Coverage& c, const std::string& kind, int64_t value) {
    auto k = c.kinds.find(kind);
    if (k == c.kinds.end()) return {};
    auto v = k->second.levels.find(value);
    return v == k->second.levels.end() ? std::set<int>{} : v->second;
}

TEST_F(LevelCoverageTest, EachKindAndPieceWithItsLevelsAndWhatNoLevelUses) {
    const level_check::Coverage c = cover();
    EXPECT_EQ(c.levels, (std::vector<int>{1, 2}));
    struct Case {
        const char* kind;
        int64_t value;
        std::set<int> in;
    };
    const Case cases[] = {
        {"GroundType", 7, {1, 2}},   // Brick in both
        {"GroundType", 4, {2}},      // BreakGround
        {"GroundType", 1, {}},       // HiddenGround nowhere
        {"EnemyType", 1, {1}},       // the walker
        {"EnemyType", 3, {1}},       // the flier the spawner releases
        {"EnemyType", 5, {}},        // no boss
        {"PipeTypes", 3, {2}},       // WinPipe
        {"TypeMap", 3, {1}},         // Null
        {"TypeMap", 1, {2}},         // TakeCointoWin
        {"TypeMap", 2, {}},          // Killboss nowhere
        {"itemTypes", 6, {2}},       // the bomb a block takes from the game scene's shelf
        {"itemTypes", 16, {}},       // the gun: no block gives it
    };
    for (const Case& k : cases) EXPECT_EQ(levels(c, k.kind, k.value), k.in) << k.kind << " " << k.value;
    EXPECT_EQ(c.pieces.at("SpecialGround"), (std::set<int>{1, 2}));
    EXPECT_EQ(c.pieces.at("SpawnEnemy"), (std::set<int>{1}));
    EXPECT_EQ(c.pieces.at("PipeControl"), (std::set<int>{2}));
    EXPECT_TRUE(c.unusedPieces.count("MovementPlatform"));
    EXPECT_FALSE(c.unusedPieces.count("SpecialGround"));
    EXPECT_FALSE(c.unusedPieces.count("EnemyPrefabs")) << "the game scene's own singleton is no level piece";

    const std::string report = level_check::formatCoverage(c);
    for (const char* line : {"coverage of 2 levels", "GroundType (SpecialGround.Types)", "  Brick 7: levels 1, 2",
                             "  BreakGround 4: levels 2", "  Fly 3: levels 1", "  in no level: HiddenGround 1,",
                             "  SpecialGround: levels 1, 2", "MovementPlatform"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

}  // namespace
