// The gameplay core's figures on the shipped game scene and levels: loading a
// level (SelectLevel), a headless frame of a running level, and a whole
// recorded winning run through the runner, start-up included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"
#include "benchmarks/level_scene.h"
#include "engine/input/input_script.h"
#include "game/core/gameplay_control.h"

namespace {

using bench::tempDir;

using GameScene = bench::LevelScene;

// SelectLevel replacing a running level: the old one goes at the end of the
// frame, so the frame that follows is timed too (SelectLevelAndFrame).
void SelectLevel(benchmark::State& state) {
    GameScene game;
    const int level = static_cast<int>(state.range(0));
    game.enter(level);
    for (auto _ : state) {
        game.gameplay().SelectLevel(level);
        state.PauseTiming();
        game.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(SelectLevel)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void SelectLevelAndFrame(benchmark::State& state) {
    GameScene game;
    const int level = static_cast<int>(state.range(0));
    game.enter(level);
    for (auto _ : state) {
        game.gameplay().SelectLevel(level);
        game.frames(1);
    }
}
BENCHMARK(SelectLevelAndFrame)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

// One frame of a level being played: the player runs right (and jumps now and
// then), the camera follows, every component of the level and the scene runs.
// Every four seconds the level is replayed, untimed, so the player stays alive.
void LevelFrame(benchmark::State& state) {
    GameScene game;
    const int level = static_cast<int>(state.range(0));
    game.enter(level);
    bench::runAndJump(state, game);
}
BENCHMARK(LevelFrame)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

// --- whole runs through the runner

nlohmann::json runLevel(int level, int64_t frames, const std::filesystem::path& data) {
    const auto input = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", std::to_string(level), "--input",
                                     input.string(), "--frames", std::to_string(frames), "--summary", "--data-dir",
                                     data.string()});
    std::ostringstream out, err;
    app::run(parsed.options, out, err);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    try {
        return nlohmann::json::parse(out.str());
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

// The first frame count at which the run is won (the win freezes the level;
// the frames after it are not part of the run).
int64_t framesToWin(int level, const std::filesystem::path& data) {
    int64_t lo = 1, hi = 4000;
    if (runLevel(level, hi, data).value("outcome", "") != "won") return 0;
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (runLevel(level, mid, data).value("outcome", "") == "won") hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

void WinningRun(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto data = tempDir("run");
    const int64_t frames = framesToWin(level, data);
    if (frames == 0) {
        state.SkipWithError("the recorded input does not win");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(runLevel(level, frames, data));
    state.counters["frames"] = static_cast<double>(frames);
    // Seconds of play per second of computing: the run stands for frames / 60 s.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WinningRun)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
