/*
 * Searches for a winning plan, trims it and proves it in a fresh game. Each job starts from a
 * place chosen in the archive, and the probes of each finished attempt are offered back to it, so
 * later jobs can start from places found earlier. After the first win, tidy tries altered copies
 * on the same rollouts, and the result is written as a script for verify to play. Only that last
 * replay sets the report's won flag. One running id numbers the search jobs and the tidy trials
 * alike.
 */
#include "tools/solver/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/headless_game.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_attempt.h"
#include "game/core/level_file.h"
#include "tools/solver/archive.h"
#include "tools/solver/rollouts.h"

namespace solver {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The text is also the key under which solve counts deaths. Without a killer's name the position
// is rounded, so deaths at x 12.4 and x 11.8 with the same rounded y count as one spot.
std::string deathSpot(const Attempt& a) {
    std::ostringstream s;
    if (!a.killer.empty()) s << a.killer;
    else s << "x " << std::lround(a.x) << ", y " << std::lround(a.y);
    return s.str();
}

// Plays `plan` once to its end; true when it wins.
bool wins(Rollouts& rollouts, const Plan& plan, uint64_t id) {
    Job job;
    job.id = id;
    job.prefix = plan;
    job.explore.decisions = 0;
    rollouts.submit(job);
    Result r;
    // Results with another id are taken and dropped until this job's own arrives.
    while (rollouts.next(r))
        if (r.id == id) return r.attempt.end == End::Won;
    return false;
}

// Drops what the win does not need, one change at a time, keeping each that still wins.
Plan tidy(Rollouts& rollouts, Plan plan, uint64_t& id) {
    for (Decision tap : {kTapJump, kTapDown}) {
        // Goes from the last decision to the first. The test comes before the decrement, so the
        // unsigned index stops after 0 without wrapping.
        for (size_t i = plan.size(); i-- > 0;) {
            if (!(plan[i] & tap)) continue;
            Plan less = plan;
            less[i] &= static_cast<Decision>(~tap);
            // The trial becomes the plan only if it wins, so the plan stays a winning one
            // throughout. The id is raised in the caller's counter, which keeps each trial apart
            // from every earlier job.
            if (wins(rollouts, less, ++id)) plan = std::move(less);
        }
    }
    // A turn held for a while and then undone: try holding the move around it instead.
    for (size_t i = 1; i < plan.size(); ++i) {
        if (moveOf(plan[i]) == moveOf(plan[i - 1])) continue;
        // Finds the end of the run with this move. For left, left, right, right, left and i = 2,
        // end becomes 4 and decisions 2 and 3 are tried as left. Their tap bits are kept.
        size_t end = i;
        while (end < plan.size() && moveOf(plan[end]) == moveOf(plan[i])) ++end;
        Plan smooth = plan;
        for (size_t k = i; k < end; ++k)
            smooth[k] = static_cast<Decision>((smooth[k] & ~kMoveBits) | moveOf(plan[i - 1]));
        if (wins(rollouts, smooth, ++id)) plan = std::move(smooth);
    }
    return plan;
}

}  // namespace

std::optional<int64_t> verify(const LevelSetup& setup, const std::string& script) {
    std::mt19937_64 rng(std::random_device{}());
    // The random number keeps solvers running at the same time from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("trapline-solve-" + std::to_string(rng()) + ".input");
    std::ofstream(file) << script;
    std::optional<int64_t> won;
    try {
        eng::BootOptions options;
        options.seed = setup.seed;
        options.extra["level"] = std::to_string(setup.level);
        options.inputScript = file.string();
        app::HeadlessGame game(options);
        if (!setup.levelFile.empty()) {
            // Read only after the game is built. The level from the file has to be in its slot
            // before the first frame below is played.
            GameplayControl* g = GameplayControl::_instance.get();
            eng::World& world = game.world();
            level_file::install(world);
            // Levels count from 1 and slots from 0, so level 3 goes into slot 2, and the map grows
            // if it is too short.
            const size_t slot = static_cast<size_t>(setup.level - 1);
            if (g->PrefabsMap.size() <= slot) g->PrefabsMap.resize(slot + 1);
            g->PrefabsMap[slot] = level_file::buildLevel(world, eng::Loader::readJson(setup.levelFile),
                                                         "Level" + std::to_string(setup.level),
                                                         setup.levelFile.string());
        }
        // Bounds the loop in case the level neither wins nor loses: the script's last input frame,
        // plus the longest attempt allowed, plus 120 frames.
        const int64_t limit = eng::InputScript::parse(script, file.string()).lastFrame() + setup.maxFrames + 120;
        for (int64_t f = 0; f < limit; ++f) {
            game.frame();
            if (level_attempt::outcome() != level_attempt::Outcome::Playing) break;
        }
        auto* clock = game.world().system<level_attempt::AttemptClock>();
        if (level_attempt::outcome() == level_attempt::Outcome::Won && clock && clock->endedOn()) won = *clock->endedOn();
    } catch (...) {
        // Removing with an error code does not throw for a file system error, so the exception
        // passed on is the one that stopped the game.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        throw;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return won;
}

SolveReport solve(const SolveOptions& options) {
    const auto started = Clock::now();
    SolveReport report;
    std::unique_ptr<Rollouts> rollouts = startRollouts(options.setup, options.workers);
    Archive archive;
    std::mt19937_64 rng(options.seed);
    std::map<std::string, int64_t> deaths;
    uint64_t nextId = 0;
    auto submit = [&] {
        Job job;
        job.id = ++nextId;
        job.explore = options.explore;
        job.seed = rng();
        // While the archive is empty the prefix stays empty too, so the first attempts explore
        // from the start of the level.
        if (archive.size() > 0) job.prefix = archive.choose(rng);
        rollouts->submit(std::move(job));
    };
    // Fills every slot once. After that each finished attempt is replaced by one new job, which
    // keeps the number under way constant until the time limit.
    for (int i = 0; i < rollouts->slots(); ++i) submit();
    auto lastProgress = Clock::now();
    Plan win;
    Result r;
    // Past the time limit nothing new is submitted, so the loop ends once the running attempts are
    // done. One of those can still win.
    while (rollouts->next(r)) {
        const Attempt& a = r.attempt;
        ++report.attempts;
        report.framesPlayed += a.levelFrames;
        // Each probe marks a point along the attempt: one with decisions = 10 offers the first 10
        // decisions as the way to reach its cell.
        for (const Probe& p : a.probes)
            archive.offer(p.cell, p.score, Plan(a.plan.begin(), a.plan.begin() + p.decisions));
        if (a.end == End::Died) {
            ++report.deaths;
            ++deaths[deathSpot(a)];
        } else if (a.end == End::TimedOut) {
            ++report.timeouts;
        } else if (a.end == End::Won && win.empty()) {
            win = a.plan;
        }
        // Checked only when an attempt finishes, so lines come at least 5 seconds apart, later if
        // attempts are slow.
        if (options.progress && since(lastProgress) >= 5) {
            lastProgress = Clock::now();
            std::ostringstream line;
            const double s = since(started);
            line << std::lround(s) << " s: " << report.attempts << " attempts (" << std::lround(report.attempts / s)
                 << "/s), " << archive.size() << " places, furthest " << archive.best() << ", " << report.deaths
                 << " deaths";
            options.progress(line.str());
        }
        if (!win.empty()) break;
        if (since(started) < options.timeLimit) submit();
    }
    // What is still under way is not needed any more.
    while (rollouts->next(r)) {
    }
    report.places = archive.size();
    report.furthest = archive.best();
    for (auto& [where, count] : deaths) report.deathSpots.push_back({where, count});
    // The map gave the spots in text order, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(report.deathSpots.begin(), report.deathSpots.end(),
                     [](const DeathSpot& x, const DeathSpot& y) { return x.count > y.count; });
    if (win.empty()) {
        report.seconds = since(started);
        report.problem = "no win within " + std::to_string(std::lround(options.timeLimit)) + " s";
        return report;
    }
    if (options.tidy) win = tidy(*rollouts, win, nextId);
    // Ends the workers, or the game held in this process, before verify builds its own: the game's
    // singletons allow only one per process.
    rollouts.reset();
    report.seconds = since(started);
    std::ostringstream head;
    head << "Level " << options.setup.level << ": found by tools/solve in " << std::lround(report.seconds * 10) / 10.0
         << " s after "
         << report.attempts << " attempts (seed " << options.seed << ", a decision every " << options.setup.every
         << " frames).";
    report.script = toScript(win, options.setup.every, {head.str()});
    report.plan = win;
    // The script and plan are already in the report here and stay there when the replay fails, so
    // a caller must go by won, not by whether a script is present.
    const auto frame = verify(options.setup, report.script);
    if (!frame) {
        report.problem = "the win found does not win when played as --level plays it (the level does not play "
                         "the same after Replay)";
        return report;
    }
    report.won = true;
    report.winFrame = *frame;
    return report;
}

std::string describe(const SolveReport& report, const LevelSetup& setup) {
    std::ostringstream out;
    // Seconds are rounded to one decimal: 12.34 becomes 123, then 12.3. The rate is given as 0
    // when no time was measured, which avoids dividing by zero.
    out << "level " << setup.level << ": " << (report.won ? "won" : "not won") << " after "
        << static_cast<double>(std::lround(report.seconds * 10)) / 10 << " s, " << report.attempts << " attempts ("
        << (report.seconds > 0 ? std::lround(report.attempts / report.seconds) : 0) << "/s, "
        << report.framesPlayed << " level frames), " << report.places << " places reached\n";
    // Counts 60 frames to a second, so a win on frame 1830 is 30.5 and shows as 31 s.
    if (report.won)
        out << "  the input wins on level frame " << report.winFrame << " (" << std::lround(report.winFrame / 60.0)
            << " s of play)\n";
    if (!report.problem.empty()) out << "  " << report.problem << "\n";
    out << "  " << report.deaths << " attempts died, " << report.timeouts << " ran out of time";
    if (!report.deathSpots.empty()) out << "; where they died:";
    out << "\n";
    // Lists at most the first 8 spots, which are the deadliest because solve has sorted them.
    for (size_t i = 0; i < report.deathSpots.size() && i < 8; ++i)
        out << "    " << report.deathSpots[i].count << "  " << report.deathSpots[i].where << "\n";
    return out.str();
}

}  // namespace solver
