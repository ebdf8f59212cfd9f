// Trap blocks and items at scale: a long level holding 300 special blocks and
// 50 items, loaded by SelectLevel, and one headless frame of it while the
// player runs right through it, jumping into the blocks above now and then.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchmarks/level_scene.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/player_control.h"
#include "game/core/level_file.h"
#include "game/elements/items_control.h"
#include "game/elements/special_ground.h"

namespace {

// 100 columns of three blocks each over a floor that runs on, and an item every
// second column at the player's height. Row 1 is in reach of a jump; the kinds
// cycle through coin boxes, bricks, boards, bump-only, invisible and many-coin blocks.
nlohmann::json crowdedLevel() {
    const int columns = 100, width = columns + 20;
    std::vector<std::string> rows(12, std::string(static_cast<size_t>(width), ' '));
    auto at = [&](int row, int col) -> char& { return rows[rows.size() - 1 - static_cast<size_t>(row)][static_cast<size_t>(col)]; };
    for (int c = 0; c < width; ++c) at(0, c) = at(1, c) = '#';
    at(2, 1) = 'S';
    at(2, width - 3) = 'F';
    const char kinds[] = {'?', 'b', 'g', 'k', 'i', '?', 'b', 'm'};
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < 3; ++r) at(5 + 3 * r, 6 + c) = kinds[static_cast<size_t>(c + r) % sizeof kinds];
        if (c % 2 == 0) at(2, 6 + c) = c % 4 == 0 ? 'h' : 'y';
    }
    nlohmann::json level = {
        {"comment", "benchmark: 300 special blocks and 50 items"},
        {"grid", rows},
        {"legend",
         {{"?", "ItemBox"},
          {"b", "Brick"},
          {"g", {{"template", "Block"}, {"set", {{"SpecialGround", {{"Types", 16}, {"BoardJump", 3}, {"Board", "Sign"}}}}}}},
          {"k", "Block"},
          {"i", "InvisibleBlock"},
          {"m", {{"template", "ItemBox"}, {"set", {{"SpecialGround", {{"Types", 18}, {"MaxJumpCount", 100}}}}}}},
          {"h", {{"template", "ItemBuffHP"}, {"offset", {0, -0.1}}}},
          {"y", {{"template", "ItemKey"}, {"set", {{"ItemsControl", {{"keyShowScale", true}}}}}}}}},
        {"map",
         {{"Type", 3}, {"FollowAllTime", true}, {"CameraMinLimit", 0}, {"CameraLimit", width - 18}, {"newCamSize", 6},
          {"SafePos", {"Safe1"}}}},
        {"objects",
         {{{"name", "Safe1"}, {"cell", {3, 2}}}, {{"template", "Board"}, {"name", "Sign"}, {"active", false}, {"cell", {4, 2}}}}},
    };
    return level;
}

struct CrowdedScene : bench::LevelScene {
    std::shared_ptr<eng::Prefab> level;
    CrowdedScene() {
        level_file::install(world);
        level = level_file::buildLevel(world, crowdedLevel(), "Level1", "crowded");
        gameplay().PrefabsMap = {level};
        enter(1);
    }
};

void countPieces(benchmark::State& state, eng::World& world) {
    state.counters["blocks"] = static_cast<double>(world.findAll<SpecialGround>().size());
    state.counters["items"] = static_cast<double>(world.findAll<ItemsControl>().size());
}

// Blocks the run has hit so far (spent, counted or broken).
int blocksHit(eng::World& world, size_t blocks) {
    int hit = static_cast<int>(blocks - world.findAll<SpecialGround>().size());
    for (SpecialGround* g : world.findAll<SpecialGround>()) hit += g->spawnedEnemy || g->JumpCount > 0;
    return hit;
}

// Building the level template from its document (what loading the file costs after parsing).
void CrowdedLevelBuild(benchmark::State& state) {
    bench::GameScene game;
    level_file::install(game.world);
    const nlohmann::json doc = crowdedLevel();
    for (auto _ : state) benchmark::DoNotOptimize(level_file::buildLevel(game.world, doc, "Level1", "crowded"));
}
BENCHMARK(CrowdedLevelBuild)->Unit(benchmark::kMicrosecond);

// SelectLevel replacing the running copy of the level (the old copy goes at the end of the frame, untimed).
void CrowdedLevelLoad(benchmark::State& state) {
    CrowdedScene game;
    for (auto _ : state) {
        game.gameplay().SelectLevel(1);
        state.PauseTiming();
        game.frames(1);
        state.ResumeTiming();
    }
    countPieces(state, game.world);
}
BENCHMARK(CrowdedLevelLoad)->Unit(benchmark::kMicrosecond);

// A frame of the level played: the player runs right and jumps every 40
// frames into the row of blocks above; every four seconds the level is
// replayed, untimed, so the run starts over with fresh blocks.
void CrowdedLevelFrame(benchmark::State& state) {
    CrowdedScene game;
    const size_t blocks = game.world.findAll<SpecialGround>().size();
    int runs = 0, hits = 0;
    float reached = 0;
    bench::runAndJump(state, game, [&] {
        hits += blocksHit(game.world, blocks);
        reached += Control::CurrentPlayer ? Control::CurrentPlayer->transform().position().x : 0;
        ++runs;
    });
    countPieces(state, game.world);
    // What a four-second run does: blocks hit and the x it reaches.
    if (runs > 0) {
        state.counters["hits_per_run"] = static_cast<double>(hits) / runs;
        state.counters["run_to_x"] = reached / static_cast<float>(runs);
    }
}
BENCHMARK(CrowdedLevelFrame)->Unit(benchmark::kMicrosecond);


}  // namespace

BENCHMARK_MAIN();
