// The game in a window on a virtual X display (Xvfb 1280x720, no GPU, so GL is
// Mesa's software rasteriser): cold start to the first presented frame, CPU per
// presented frame over 5 s on the menu and on level 5 played by its recorded
// input, and peak resident memory, each a whole process; then a headless
// whole-process run of level 7's recorded win. The figures are printed beside
// their goals at the end. Needs Xvfb (tools/setup.sh installs it); ./bench runs it.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchmarks/process.h"
#include "engine/core/assets.h"

namespace {

// Starts the game binary as a child process again and again and takes its figures from the JSON
// summary on the last line of its output and from the resource usage the kernel reports. Windowed
// runs share one Xvfb, and each run gets an emptied data folder, so no saved state carries over.
// windowBenchmark() takes medians over its repeats and hands them to the library's counters and to
// record(). The headless benchmark first searches for the shortest winning run, then times that.
// main() prints the recorded rows last.
const std::filesystem::path kContent = eng::defaultContentDir();

// One Xvfb for the whole program, on a display number it picks itself.
class VirtualDisplay {
public:
    static VirtualDisplay& instance() {
        // Xvfb starts on the first call, so a run filtered down to the headless benchmark never
        // forks it.
        static VirtualDisplay d;
        return d;
    }
    // A positive pid proves only that fork worked. If Xvfb could not be executed, the pipe closes
    // with nothing in it and display_ stays empty.
    bool ok() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }
    /// The server's CPU seconds so far (it composes what the game presents).
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // The second field is the command name in brackets, which may itself hold spaces or
        // brackets, so fields are counted from the last closing one.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(stat.substr(close + 2));
        std::string f;
        double ticks = 0;
        // Counting starts at 3, the process state, which makes 14 and 15 the user and system time
        // in clock ticks. With 200 and 50 ticks at 100 a second the result is 2.5 s.
        for (int i = 3; fields >> f && i <= 15; ++i)
            if (i == 14 || i == 15) ticks += std::stod(f);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Only the read end is closed here: the write end has to survive the exec, because
            // Xvfb writes its display number to it.
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            // Reached only when the exec fails. _exit keeps the forked copy from running the
            // parent's exit handlers or flushing its buffers.
            _exit(127);
        }
        // While the parent held its own write end, a dead child would not show as end of file, and
        // the read loop would sit out its 10 s timeout.
        close(fds[1]);
        std::string number;
        // The timeout applies to each byte, and the newline ends the number: "99" and a newline
        // give the display ":99".
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    pid_t pid_ = -1;
    std::string display_;
};

struct Figure {
    std::string name;
    double measured = -1;
    std::string goal;
};
std::vector<Figure>& figures() {
    static std::vector<Figure> f;
    return f;
}
void record(const std::string& name, double value, const std::string& goal) {
    // The name is the key: a benchmark that runs again, as with repetitions, overwrites its value
    // and keeps its place and goal in the table.
    for (auto& f : figures())
        if (f.name == name) {
            f.measured = value;
            return;
        }
    figures().push_back({name, value, goal});
}

// Taken by value because sorting reorders it. An even count averages the middle two, so 1, 2, 4, 9
// gives 3; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct WindowRun {
    bool ok = false;
    double coldMs = 0, cpuPerFrameMs = 0, serverCpuPerFrameMs = 0, peakRssMb = 0;
    int64_t presented = 0;
    std::string renderer;
};

// One windowed run; `args` after the binary and the data folder.
WindowRun runWindow(std::vector<std::string> args) {
    WindowRun w;
    VirtualDisplay& x = VirtualDisplay::instance();
    const auto data = std::filesystem::temp_directory_path() / ("trapline-bench-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    args.insert(args.begin(), {TRAPLINE_GAME_BINARY, "--summary", "--data-dir", data.string()});
    // The server outlives the run, so its CPU is read on both sides and the difference charged to
    // this run. That works because the windowed runs go one at a time.
    const double serverBefore = x.cpuSeconds();
    // The empty value removes SDL_VIDEODRIVER from the child's environment, so a driver chosen in
    // the calling shell does not decide where the game draws.
    const bench::ProcessRun run = bench::runProcess(args, {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", ""}});
    const double serverAfter = x.cpuSeconds();
    std::filesystem::remove_all(data);
    // ok is still false on this and every other early return, and the caller checks it before
    // using a figure.
    if (run.exitCode != 0) return w;
    try {
        const auto summary = nlohmann::json::parse(bench::lastLine(run.out));
        const auto& win = summary.at("window");
        w.presented = win.at("presented").get<int64_t>();
        // Both times must be on the same monotonic clock. startedAt is read before the spawn, so
        // process creation and dynamic linking count: 12.250 s less 12.155 s is 95 ms.
        w.coldMs = (win.at("firstPresentAt").get<double>() - run.startedAt) * 1000.0;
        w.cpuPerFrameMs = win.at("cpuPerFrameMs").get<double>();
        w.renderer = win.at("renderer").get<std::string>();
    } catch (const std::exception&) {
        return w;
    }
    // CPU seconds spread over the presented frames: 0.6 s over 300 frames is 2 ms each.
    w.serverCpuPerFrameMs = w.presented > 0 ? (serverAfter - serverBefore) * 1000.0 / static_cast<double>(w.presented) : 0;
    w.peakRssMb = run.peakRssMb;
    w.ok = true;
    return w;
}

std::vector<std::string> withRenderer(std::vector<std::string> args, const std::string& renderer) {
    if (!renderer.empty()) args.insert(args.end(), {"--renderer", renderer});
    return args;
}

// `what` runs `repeats` times; the counters are medians.
void windowBenchmark(benchmark::State& state, const std::string& label, const std::vector<std::string>& args,
                     const std::string& renderer, int repeats) {
    if (!VirtualDisplay::instance().ok()) {
        state.SkipWithError("no virtual display (is Xvfb installed? tools/setup.sh installs it)");
        return;
    }
    std::vector<double> cold, cpu, server, rss;
    std::string used;
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i) {
            const WindowRun w = runWindow(withRenderer(args, renderer));
            if (!w.ok) {
                state.SkipWithError("the windowed run failed or printed no window figures");
                return;
            }
            cold.push_back(w.coldMs);
            cpu.push_back(w.cpuPerFrameMs);
            server.push_back(w.serverCpuPerFrameMs);
            rss.push_back(w.peakRssMb);
            used = w.renderer;
        }
        // The library's own time column shows the median cold start for the menu and level 5 too,
        // not how long the repeats took; their CPU figures are in the counters.
        state.SetIterationTime(median(cold) / 1000.0);
    }
    state.counters["cold_start_ms"] = median(cold);
    state.counters["cpu_ms_per_frame"] = median(cpu);
    state.counters["x_server_cpu_ms_per_frame"] = median(server);
    state.counters["peak_rss_mb"] = median(rss);
    state.SetLabel(used);
    const std::string tag = label + (renderer.empty() ? "" : " --renderer " + renderer);
    // The start run presents a single frame, so its CPU per frame would be mostly start-up; its
    // row is the cold start instead.
    if (label == "start") {
        record("cold start to first present, ms (" + tag + ")", median(cold), "<= 120");
        record("peak RSS, MB (" + tag + ")", median(rss), "<= 60");
    } else {
        record("CPU per presented frame, ms (" + tag + ")", median(cpu), "<= 3");
        record("peak RSS, MB (" + tag + ")", median(rss), "<= 60");
    }
}

// The default (auto), and the GPU path forced, for comparison.
const std::vector<std::string> kRenderers = {"", "gpu"};

void WindowColdStart(benchmark::State& state) {
    windowBenchmark(state, "start", {"--frames", "1"}, kRenderers[state.range(0)], 7);
}
void WindowMenu(benchmark::State& state) {
    windowBenchmark(state, "menu", {"--scene", "Game", "--frames", "300"}, kRenderers[state.range(0)], 3);
}
void WindowLevel5(benchmark::State& state) {
    const std::string input = (kContent / "levels" / "Level5.input").string();
    windowBenchmark(state, "level 5", {"--scene", "Game", "--level", "5", "--input", input, "--frames", "300"},
                    kRenderers[state.range(0)], 3);
}
// These registrations read kRenderers during static initialisation, so they must stay below its
// definition. The argument is an index into it.
BENCHMARK(WindowColdStart)->DenseRange(0, static_cast<int>(kRenderers.size()) - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowMenu)->DenseRange(0, static_cast<int>(kRenderers.size()) - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowLevel5)->DenseRange(0, static_cast<int>(kRenderers.size()) - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- headless, as a whole process: level 7's recorded win

std::string level(int n, int64_t frames, const std::filesystem::path& data, bench::ProcessRun* out = nullptr) {
    const std::string input = (kContent / "levels" / ("Level" + std::to_string(n) + ".input")).string();
    std::filesystem::remove_all(data);
    bench::ProcessRun run = bench::runProcess({TRAPLINE_GAME_BINARY, "--headless", "--summary", "--scene", "Game", "--level",
                                               std::to_string(n), "--input", input, "--frames", std::to_string(frames),
                                               "--data-dir", data.string()});
    std::filesystem::remove_all(data);
    if (out) *out = run;
    try {
        // A summary without an outcome gives an empty string, as does output that is not JSON, so
        // both count as not won.
        return nlohmann::json::parse(bench::lastLine(run.out)).value("outcome", "");
    } catch (const std::exception&) {
        return "";
    }
}

void HeadlessWinningRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto data = std::filesystem::temp_directory_path() / ("trapline-bench-level-" + std::to_string(getpid()));
    // The first frame count at which the run is won.
    int64_t lo = 1, hi = 4000;
    // The search needs an upper bound known to win, so the longest run is tried first.
    if (level(n, hi, data) != "won") {
        state.SkipWithError("the recorded input does not win");
        return;
    }
    while (lo < hi) {
        // hi is always a winning count and everything below lo is taken as losing, which relies on
        // a won run staying won with more frames. If 2000 wins, hi becomes 2000, otherwise lo
        // becomes 2001; about 12 runs settle it.
        const int64_t mid = (lo + hi) / 2;
        if (level(n, mid, data) == "won") hi = mid;
        else lo = mid + 1;
    }
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        bench::ProcessRun run;
        level(n, lo, data, &run);
        wall.push_back(run.wallSeconds);
        cpu.push_back(run.cpuSeconds);
        state.SetIterationTime(run.wallSeconds);
    }
    // Game time at 60 frames a second over wall time: 1800 frames are 30 s, so a run of 0.1 s is
    // 300 times real time.
    const double x = static_cast<double>(lo) / 60.0 / median(wall);
    // On a busy machine the wall clock waits for a core; the CPU the process used does not.
    const double xCpu = static_cast<double>(lo) / 60.0 / median(cpu);
    state.counters["frames"] = static_cast<double>(lo);
    state.counters["x_realtime"] = x;
    state.counters["x_realtime_cpu"] = xCpu;
    record("headless level " + std::to_string(n) + " recorded win as a process, x real time", x, ">= 300");
    record("  the same by the process's CPU time", xCpu, ">= 300");
}
BENCHMARK(HeadlessWinningRun)->Arg(7)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter or skipped benchmarks can leave no rows, and then no table is printed.
    if (!figures().empty()) {
        std::printf("\n%-72s %10s  %s\n", "figure (1280x720 virtual display, no GPU)", "measured", "goal");
        for (const auto& f : figures()) std::printf("%-72s %10.1f  %s\n", f.name.c_str(), f.measured, f.goal.c_str());
    }
    return 0;
}
