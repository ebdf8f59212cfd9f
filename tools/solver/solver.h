#pragma once
// The search for a winning input: attempts from places already reached (the
// archive), each carrying on with random decisions, until one wins; then the
// win is tidied (taps and turns it does not need are dropped) and checked the
// way `--level N --input` plays it. Nothing is learnt from a recorded input.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/level_runner.h"

namespace solver {

struct SolveOptions {
    LevelSetup setup;
    /// Worker processes; 0 plays in this process.
    int workers = 0;
    /// Seconds of searching before giving up.
    double timeLimit = 600;
    Explore explore;
    uint64_t seed = 1;
    /// Drop the taps and turns the win does not need.
    bool tidy = true;
    /// Called every few seconds with a line on how the search goes.
    std::function<void(const std::string&)> progress;
};

struct DeathSpot {
    std::string where;
    int64_t count = 0;
};

struct SolveReport {
    bool won = false;
    /// The input script that wins, its plan and the level frame it wins on.
    std::string script;
    Plan plan;
    int64_t winFrame = -1;
    double seconds = 0;
    int64_t attempts = 0, deaths = 0, timeouts = 0, framesPlayed = 0;
    size_t places = 0;
    float furthest = 0;
    /// Where attempts died, most deaths first.
    std::vector<DeathSpot> deathSpots;
    /// Why there is no win, or what went wrong on the way.
    std::string problem;
};

SolveReport solve(const SolveOptions& options);

/// Plays `script` as `--level N --input` does (a fresh game, the level entered
/// from the game scene); the level frame of its win, if it wins.
std::optional<int64_t> verify(const LevelSetup& setup, const std::string& script);

/// The report in a few lines of text.
std::string describe(const SolveReport& report, const LevelSetup& setup);

}  // namespace solver
