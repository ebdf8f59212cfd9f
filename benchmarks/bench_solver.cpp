// The solver's figures: whole-level attempts a second on one core (level 3's
// recorded win played through the solver's runner, Replay included), how that
// scales with worker processes, and the time to a win from scratch on each
// shipped level with two workers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "tools/solver/rollouts.h"
#include "tools/solver/solver.h"

namespace {

// The recorded input of a level as a plan of one decision a frame (keys only),
// holding on after its last line for the run to reach its end.
solver::Plan recordedPlan(int level) {
    const auto file = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    const eng::InputScript script = eng::InputScript::load(file.string());
    solver::Plan plan(static_cast<size_t>(script.lastFrame() + 900), solver::kHoldNothing);
    solver::Decision held = solver::kHoldNothing;
    size_t next = 0;
    for (size_t f = 0; f < plan.size(); ++f) {
        solver::Decision d = held;
        for (; next < script.lines().size() && script.lines()[next].frame == static_cast<int64_t>(f); ++next) {
            const eng::ScriptLine& l = script.lines()[next];
            const std::string& key = l.args.empty() ? std::string() : l.args[0];
            if (l.action == "tap" && key == "up") d |= solver::kTapJump;
            if (l.action == "tap" && key == "down") d |= solver::kTapDown;
            const solver::Decision move = key == "left" ? solver::kHoldLeft : key == "right" ? solver::kHoldRight : 0;
            if (move && l.action == "down") d = static_cast<solver::Decision>((d & ~solver::kMoveBits) | move);
            if (move && l.action == "up" && solver::moveOf(d) == move) d &= static_cast<solver::Decision>(~solver::kMoveBits);
        }
        plan[f] = d;
        held = static_cast<solver::Decision>(d & solver::kMoveBits);
    }
    return plan;
}

// One whole winning run of level 3 per iteration, on one core.
void WholeLevelRollout(benchmark::State& state) {
    eng::log::setMinLevel(eng::LogLevel::Warning);
    solver::LevelSetup setup;
    setup.level = 3;
    setup.every = 1;
    solver::LevelRunner runner(setup);
    const solver::Plan plan = recordedPlan(3);
    solver::Explore none;
    none.decisions = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const solver::Attempt a = runner.run(plan, none, 1);
        if (a.end != solver::End::Won) {
            state.SkipWithError("the recorded input does not win through the runner");
            return;
        }
        frames += a.levelFrames;
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["rollouts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLevelRollout)->Unit(benchmark::kMillisecond);

// The same through N worker processes, all kept busy: attempts a second in all.
void WholeLevelRolloutWorkers(benchmark::State& state) {
    eng::log::setMinLevel(eng::LogLevel::Warning);
    solver::LevelSetup setup;
    setup.level = 3;
    setup.every = 1;
    auto rollouts = solver::startRollouts(setup, static_cast<int>(state.range(0)));
    solver::Job job;
    job.prefix = recordedPlan(3);
    job.explore.decisions = 0;
    constexpr int kBatch = 200;
    for (auto _ : state) {
        int sent = 0, done = 0;
        for (; sent < rollouts->slots() && sent < kBatch; ++sent) rollouts->submit(job);
        solver::Result r;
        while (done < kBatch && rollouts->next(r)) {
            ++done;
            if (sent < kBatch) rollouts->submit(job), ++sent;
        }
    }
    state.counters["rollouts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLevelRolloutWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// From scratch to a verified win, two workers, timed as a whole.
void TimeToWin(benchmark::State& state) {
    eng::log::setMinLevel(eng::LogLevel::Warning);
    solver::SolveOptions o;
    o.setup.level = static_cast<int>(state.range(0));
    o.workers = 2;
    o.timeLimit = 600;
    for (auto _ : state) {
        const solver::SolveReport r = solver::solve(o);
        if (!r.won) {
            state.SkipWithError(r.problem.c_str());
            return;
        }
        state.counters["attempts"] = static_cast<double>(r.attempts);
        state.counters["winFrame"] = static_cast<double>(r.winFrame);
    }
}
BENCHMARK(TimeToWin)->DenseRange(1, 8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
