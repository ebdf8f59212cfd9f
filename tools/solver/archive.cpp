/*
 * Keeps one slot per place and draws slots at random to go on from. index_ maps a place to its
 * position in cells_, which only grows, so positions stay valid. offer() adds or improves a slot
 * and widens the score range that choose() turns into weights.
 */
#include "tools/solver/archive.h"

#include <cmath>

namespace solver {

namespace {
// How strongly the search prefers places further along (e^6: the furthest is
// chosen about 400 times as often as the start, other things equal).
constexpr double kFurther = 6.0;
constexpr float kSameScore = 1e-4f;
}  // namespace

bool Archive::offer(uint64_t cell, float score, Plan plan) {
    auto it = index_.find(cell);
    if (it == index_.end()) {
        index_.emplace(cell, cells_.size());
        cells_.push_back({std::move(plan), score, 0});
    } else {
        Cell& c = cells_[it->second];
        const bool further = score > c.score + kSameScore;
        const bool shorter = std::fabs(score - c.score) <= kSameScore && plan.size() < c.plan.size();
        if (!further && !shorter) return false;
        c.plan = std::move(plan);
        c.score = score;
    }
    best_ = std::max(best_, score);
    // Replaced scores still count here, so worst_ may lie below the score of each cell now kept.
    worst_ = std::min(worst_, score);
    return true;
}

Plan Archive::choose(std::mt19937_64& rng) {
    weights_.resize(cells_.size());
    const double span = std::max(1e-6, static_cast<double>(best_ - worst_));
    double total = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const double along = (cells_[i].score - worst_) / span;
        // With scores from 0 to 10, a score of 5 weighs e^3, about 20, before its first choice and
        // about 14 after it.
        weights_[i] = std::exp(kFurther * along) / std::sqrt(1.0 + cells_[i].chosen);
        total += weights_[i];
    }
    double r = std::uniform_real_distribution<double>(0, total)(rng);
    // Rounding can leave r just above zero after the last subtraction; the last cell is then
    // picked.
    size_t pick = cells_.size() - 1;
    for (size_t i = 0; i < cells_.size(); ++i) {
        r -= weights_[i];
        if (r <= 0) {
            pick = i;
            break;
        }
    }
    ++cells_[pick].chosen;
    return cells_[pick].plan;
}

}  // namespace solver
