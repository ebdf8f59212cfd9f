// From process start to the interactive main menu: the real binary, headless,
// through the splash (its eight seconds pass on the virtual clock, so only
// their frames cost) and "Loading", timed as a whole process; and from process
// start to the first frame of a level (--level N, stopping on the frame it is
// entered), also as a whole process, its CPU beside its wall time.
#include <benchmark/benchmark.h>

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
    double cpu = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto run = runToLevel(level, lo, data);
        if (run.exitCode != 0) state.SkipWithError("the game run failed");
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
        ++n;
    }
    state.counters["frames"] = static_cast<double>(lo);
    state.counters["cpu_ms"] = n ? cpu * 1000.0 / static_cast<double>(n) : 0;
}
BENCHMARK(BM_ProcessStartToLevelFrame)->Arg(5)->Arg(7)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
