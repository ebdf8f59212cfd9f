#pragma once
// The places the search has reached, each with the shortest plan that got
// there as far along as it has been: the search goes back to one of them and
// tries something new from it. Places far along and seldom tried are chosen
// most.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "tools/solver/plan.h"

namespace solver {

struct Cell {
    Plan plan;
    float score = 0;
    uint32_t chosen = 0;
};

class Archive {
public:
    /// Keeps `plan` for `cell` when the place is new, when it gets further, or
    /// as far in fewer decisions. True when it was kept.
    bool offer(uint64_t cell, float score, Plan plan);
    /// The plan of a place to go on from (counts the choice); the archive must not be empty.
    Plan choose(std::mt19937_64& rng);
    size_t size() const { return cells_.size(); }
    float best() const { return best_; }

private:
    std::unordered_map<uint64_t, size_t> index_;
    std::vector<Cell> cells_;
    std::vector<double> weights_;
    float best_ = -1e30f, worst_ = 1e30f;
};

}  // namespace solver
