#pragma once
// Where attempts are played: in this process, or in worker processes (one per
// core), each with its own game. The game keeps class-wide singletons (the
// running GameplayControl, the live player), so one process holds one game;
// processes forked before any game exists share nothing and scale with cores.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/solver/level_runner.h"

namespace solver {

struct Job {
    uint64_t id = 0;
    Plan prefix;
    Explore explore;
    uint64_t seed = 0;
};

struct Result {
    uint64_t id = 0;
    size_t prefixSize = 0;
    Attempt attempt;
};

class Rollouts {
public:
    virtual ~Rollouts() = default;
    /// Jobs that can be under way at once.
    virtual int slots() const = 0;
    virtual void submit(Job job) = 0;
    /// The next finished job; false when none is under way.
    virtual bool next(Result& out) = 0;
};

/// `workers` 0: attempts in this process. Throws when the level cannot be played.
std::unique_ptr<Rollouts> startRollouts(const LevelSetup& setup, int workers);

}  // namespace solver
