// The level machinery's figures, in the shipped game scene: a headless frame
// of a busy level (40 moving platforms, 10 conveyors and 10 pistons, the player
// riding one platform), and how far a rider drifts from its platform in 10 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "benchmarks/game_scene.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_file.h"
#include "game/core/player_control.h"

namespace {

using nlohmann::json;

// 40 platforms over 4 rows, each moving to and fro without a rider (clouds, started);
// the spawn point stands on the first, which the player rides for good.
json busyLevel() {
    json objects = json::array();
    auto node = [&](const std::string& name, double col, double row) {
        objects.push_back({{"name", name}, {"cell", {col, row}}});
    };
    for (int i = 0; i < 40; ++i) {
        const double col = 2 + (i % 10) * 6, row = 4 + (i / 10) * 3;
        const std::string p = "P" + std::to_string(i);
        node(p + "A", col, row);
        node(p + "B", col + 3, row + 1 - (i % 2) * 2);  // up or down as well as along
        objects.push_back({{"template", "MovementPlatform"}, {"name", p}, {"cell", {col, row}},
                           {"set", {{"MovementPlatform", {{"PosMove", {p + "A", p + "B"}}, {"_isCloud", true},
                                                          {"Move", true}, {"speed", 1.5}}}}}});
    }
    for (int i = 0; i < 10; ++i) {
        objects.push_back({{"template", "Conveyor"}, {"name", "Belt" + std::to_string(i)}, {"cell", {4 + i * 6, 2.75}},
                           {"set", {{"BangChuyen", {{"direction", i % 2 ? 1 : -1}}}}}});
        objects.push_back({{"template", "Piston"}, {"name", "Piston" + std::to_string(i)}, {"cell", {5 + i * 6, 16}},
                           {"set", {{"DiChuyen", {{"random", true}}}}}});
    }
    node("Safe1", 2, 3);
    std::vector<std::string> grid(20, std::string(64, ' '));
    grid[19] = grid[18] = std::string(64, '#');
    grid[17][1] = '#';
    grid[14][2] = 'S';  // above the first platform, which starts at row 4
    grid[17][62] = 'F';
    return {{"grid", grid},
            {"map", {{"Type", 3}, {"FollowAllTime", true}, {"CameraMinLimit", 0}, {"CameraLimit", 50}, {"newCamSize", 6},
                     {"SafePos", {"Safe1"}}}},
            {"objects", objects}};
}

struct BusyLevel : bench::GameScene {
    BusyLevel() {
        frames(5);
        GameplayControl& g = *GameplayControl::_instance;
        g.PrefabsMap.push_back(level_file::buildLevel(world, busyLevel(), "Busy", "busy level"));
        const int id = static_cast<int>(g.PrefabsMap.size());
        g.CurrentIDLevel = id;
        g.SelectLevel(id);
        frames(60);  // the spawn hop has landed on the first platform
    }
    PlayerControl* player() const { return Control::CurrentPlayer.get(); }
};

void BusyLevelFrame(benchmark::State& state) {
    BusyLevel game;
    PlayerControl* p = game.player();
    const bool riding = p && p->transform().parent() && p->transform().parent()->gameObject().name == "P0";
    if (!riding) {
        state.SkipWithError("the player is not riding the first platform");
        return;
    }
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// How far the rider's offset from its platform wanders over 10 s of turns (units).
void RideDrift(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        BusyLevel game;
        PlayerControl* p = game.player();
        if (!p || !p->transform().parent()) {
            state.SkipWithError("the player is not riding");
            return;
        }
        const eng::Transform& deck = *p->transform().parent();
        const eng::Vec3 offset0 = p->transform().position() - deck.position();
        for (int i = 0; i < 600; ++i) {
            game.frames(1);
            if (p->transform().parent() != &deck) {
                state.SkipWithError("the rider fell off");
                return;
            }
            worst = std::max(worst, static_cast<double>((p->transform().position() - deck.position() - offset0).length()));
        }
    }
    state.counters["drift_units"] = worst;
}
BENCHMARK(RideDrift)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
