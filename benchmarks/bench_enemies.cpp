// The enemies' figures on the shipped game scene: a headless frame of a level
// with 100 walking enemies and the player, and a frame of a boss fight.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "benchmarks/level_scene.h"
#include "engine/data/loader.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_file.h"
#include "game/core/map.h"
#include "game/enemies/enemy.h"

namespace {

using Scene = bench::LevelScene;

// A long hall between flip walls; the player paces a shelf above it, out of
// the enemies' reach, so nothing ends the attempt.
const char* kHall = R"({
    "grid": [
        "f                                                            f",
        "f                                                            f",
        "f                                                            f",
        "f S                                                          f",
        "f###########                                                 f",
        "f                                                            f",
        "f                                                            f",
        "f############################################################f",
        "##############################################################"
    ],
    "origin": [-8.5, -4],
    "legend": {"f": {"template": "Ground", "merge": true, "tag": "Flip", "name": "FlipWall"}},
    "map": {"Type": 3, "FollowAllTime": true, "CameraMinLimit": 0, "CameraLimit": 43, "newCamSize": 6,
            "SafePos": ["Safe1"]},
    "objects": [{"name": "Safe1", "cell": [3, 4.5]}]
})";

// 100 basic walkers on the hall's floor, half of them walking left; they walk
// through one another and turn at the walls, so all of them keep walking.
void HundredWalkingEnemies(benchmark::State& state) {
    Scene game;
    auto hall = level_file::buildLevel(game.world, nlohmann::json::parse(kHall), "Hall", "Hall.json");
    game.enter(hall);
    eng::Loader loader(game.world);
    auto walker = loader.loadTemplate("EnemyBasic");
    Map* map = game.gameplay().CurrentMap.get();
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* o = game.world.instantiate(*walker, {-7.0f + 0.55f * static_cast<float>(i), -2.45f, 0}, 0.0f,
                                                    &map->transform());
        o->getComponent<Enemy>()->LeftMoveStart = i % 2 == 1;
    }
    game.frames(30);
    int frame = 0;
    for (auto _ : state) {
        // The player paces its shelf: right for a second, left for a second.
        if (frame % 120 == 0) {
            game.input->queueKey(eng::Key::Left, false);
            game.input->queueKey(eng::Key::Right, true);
        } else if (frame % 120 == 60) {
            game.input->queueKey(eng::Key::Right, false);
            game.input->queueKey(eng::Key::Left, true);
        }
        game.frames(1);
        ++frame;
    }
    if (!game.gameplay()._isStart) state.SkipWithError("the attempt ended: the figure would be of a frozen level");
    state.counters["enemies"] = static_cast<double>(game.world.findAll<Enemy>().size());
}
BENCHMARK(HundredWalkingEnemies)->Unit(benchmark::kMicrosecond);

// Level 60 during the fight: the super boss marches, the pipe drops walkers,
// the bar rides with the camera, the player runs and jumps about. Every four
// seconds the level is replayed, untimed, so the fight goes on.
void BossFightFrame(benchmark::State& state) {
    Scene game;
    game.enter(60);
    bench::runAndJump(state, game);
}
BENCHMARK(BossFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
