/*
 * Loads a level's recorded run from its file and finds how much of it to show for a given place.
 * load() hands out only runs that parse, belong to the level and hold samples, which cutPast()
 * relies on.
 */
#include "game/assist/winning_runs.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace WinningRuns {

namespace {
// A winning run's place this much further away than its nearest approach has left the place behind.
constexpr float kPast = 2.0f;
}  // namespace

std::filesystem::path folder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TRAPLINE_GHOSTS"); env && *env) return env;
#ifdef TRAPLINE_GHOST_DIR
    return TRAPLINE_GHOST_DIR;
#else
    return "ghosts";
#endif
}

std::shared_ptr<const AttemptTrack> load(int level) {
    const std::filesystem::path file = folder() / ("Level" + std::to_string(level) + ".ghost");
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    int recorded = 0;
    std::string error;
    auto track = AttemptTrack::fromText(text.str(), recorded, error);
    if (!track) {
        eng::log::error("Winning run " + file.string() + ": " + error);
        return nullptr;
    }
    // The level number inside the file must match its name, so a misnamed run is not shown in the
    // wrong level.
    if (recorded != level) {
        eng::log::error("Winning run " + file.string() + ": it is level " + std::to_string(recorded) + "'s");
        return nullptr;
    }
    if (track->empty()) return nullptr;
    return std::make_shared<const AttemptTrack>(std::move(*track));
}

// The run must not be empty. With distances 5, 1, 2, 3.5, 6 the nearest is sample 1, the limit is
// 3, and sample 3 exceeds it, so 4 is returned. A run that never gets that far away is kept whole.
size_t cutPast(const AttemptTrack& run, eng::Vec2 place) {
    auto distance = [&](size_t i) { return std::hypot(run[i].x - place.x, run[i].y - place.y); };
    size_t nearest = 0;
    for (size_t i = 1; i < run.size(); ++i)
        if (distance(i) < distance(nearest)) nearest = i;
    const float leave = distance(nearest) + kPast;
    for (size_t i = nearest + 1; i < run.size(); ++i)
        if (distance(i) > leave) return i + 1;
    return run.size();
}

}  // namespace WinningRuns
