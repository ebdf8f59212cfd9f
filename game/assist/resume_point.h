#pragma once
// Where a level left off, for resuming after the app was killed: the level and
// the point a revive would put the player at (in the level's own coordinates),
// with the super boss's position when there is one. One store entry
// ("Assist_ResumePoint"), written at the level's start and at each safe point
// passed, and removed when the attempt ends (a win, a death, the way home).
#include <optional>

#include "engine/core/math.h"

struct ResumePoint {
    int level = 0;
    eng::Vec3 position;
    std::optional<float> superBossX;

    /// The stored point, if any that reads.
    static std::optional<ResumePoint> stored();
    /// Replaces the stored point (one store write); false when the store refused it.
    bool store() const;
    static void clear();
};
