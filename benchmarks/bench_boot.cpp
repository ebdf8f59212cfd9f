// From process start to the interactive main menu: the real binary, headless,
// through the splash (its eight seconds pass on the virtual clock, so only
// their frames cost) and "Loading", timed as a whole process; and from process
// start to the first frame of a level (--level N, stopping on the frame it is
// entered), also as a whole process: its mean, median and fastest wall time,
// and its median CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchmarks/process.h"

namespace {

void BM_ProcessStartToMainMenu(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "trapline-bench-boot";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);  // a fresh install each time: the first-run wipe included
        state.ResumeTiming();
        const int code = bench::runProcess({TRAPLINE_GAME_BINARY, "--headless", "--until-scene", "Game", "--frames",
                                            "2000", "--data-dir", data.string()})
                             .exitCode;
        if (code != 0) state.SkipWithError("the game run failed");
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

bench::ProcessRun runToLevel(int level, int64_t frames, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    auto run = bench::runProcess({TRAPLINE_GAME_BINARY, "--headless", "--summary", "--scene", "Game", "--level",
                                  std::to_string(level), "--frames", std::to_string(frames), "--data-dir", data.string()});
    std::filesystem::remove_all(data);
    return run;
}

int summaryLevel(const bench::ProcessRun& run) {
    try {
        return nlohmann::json::parse(bench::lastLine(run.out)).value("level", 0);
    } catch (const std::exception&) {
        return 0;
    }
}

void BM_ProcessStartToLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto data = std::filesystem::temp_directory_path() / "trapline-bench-level-start";
    // The first frame count whose run ends in the level.
    int64_t lo = 1, hi = 600;
    if (summaryLevel(runToLevel(level, hi, data)) != level) {
        state.SkipWithError("the level is never entered");
        return;
    }
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (summaryLevel(runToLevel(level, mid, data)) == level) hi = mid;
        else lo = mid + 1;
    }
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const auto run = runToLevel(level, lo, data);
        if (run.exitCode != 0) state.SkipWithError("the game run failed");
        state.SetIterationTime(run.wallSeconds);
        wall.push_back(run.wallSeconds * 1000.0);
        cpu.push_back(run.cpuSeconds * 1000.0);
    }
    // On a shared machine a few runs that waited for a core move the mean; the
    // median and the fastest show what the start itself costs.
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    state.counters["frames"] = static_cast<double>(lo);
    state.counters["median_ms"] = median(wall);
    state.counters["fastest_ms"] = wall.empty() ? 0 : *std::min_element(wall.begin(), wall.end());
    state.counters["cpu_ms"] = median(cpu);
}
BENCHMARK(BM_ProcessStartToLevelFrame)->Arg(5)->Arg(7)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
