#pragma once
// What the store remembers of a level's deaths: the last 20 places (the death
// marks) and the run of deaths in a row near one place, which grades the hints.
// Places are the player's feet in the level's own coordinates.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace DeathRecord {

/// Marks kept per level; the oldest goes first.
inline constexpr size_t kMaxMarks = 20;
/// Deaths this close (units) count as one place, for the streak and for a mark's strength.
inline constexpr float kSamePlace = 2.0f;
inline constexpr float kMarkCluster = 1.0f;

/// The level's death places, oldest first ("Assist_Marks_<level>"; pieces that do not read are skipped).
std::vector<eng::Vec2> marks(int level);
/// Adds a place, keeping the last kMaxMarks.
void addMark(int level, eng::Vec2 place);

/// How strongly each mark is drawn, 0 to 1: stronger where more marks lie close together.
std::vector<float> strengths(const std::vector<eng::Vec2>& marks);

/// Deaths in a row near one place ("Assist_Streak_<level>").
struct Streak {
    int count = 0;
    eng::Vec2 place;     ///< where the run began
    std::string killer;  ///< path below the level's root of what killed, when known
};
Streak streak(int level);
/// A death at `place`: one more near the run's place, else a new run of one.
Streak addDeath(int level, eng::Vec2 place, const std::string& killer);
/// A win ends the run.
void clearStreak(int level);

}  // namespace DeathRecord
