// From process start to the interactive main menu: the real binary, headless,
// through the splash (its eight seconds pass on the virtual clock, so only
// their frames cost) and "Loading", timed as a whole process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

}  // namespace
BENCHMARK_MAIN();
