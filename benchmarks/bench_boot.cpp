// From process start to the interactive main menu: the real binary, headless,
// through the splash (its eight seconds pass on the virtual clock, so only
// their frames cost) and "Loading", timed as a whole process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ProcessStartToMainMenu(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "trapline-bench-boot";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);  // a fresh install each time: the first-run wipe included
        state.ResumeTiming();
        const int code = runGame({TRAPLINE_GAME_BINARY, "--headless", "--until-scene", "Game", "--frames", "2000",
                                  "--data-dir", data.string()});
        if (code != 0) state.SkipWithError("the game run failed");
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
