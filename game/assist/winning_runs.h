#pragma once
// The shipped winning run of each level, for the hints' second grade: the
// level's recorded winning input played headless at build time, the player's
// place on every frame written to LevelN.ghost (see tools/ghosts). A level
// without one simply shows no winning ghost.
#include <filesystem>
#include <memory>

#include "engine/core/math.h"
#include "game/assist/attempt_track.h"

namespace WinningRuns {

/// Where the runs are: $TRAPLINE_GHOSTS, else the build's ghosts folder.
std::filesystem::path folder();
/// Level `level`'s run from `folder()`; null (after a log line for a faulty file) when there is none.
std::shared_ptr<const AttemptTrack> load(int level);
/// One past the last sample of the stretch that leads past `place`: the run is
/// followed to where it comes nearest to the place, and on until it is 2 units
/// further from it than that.
size_t cutPast(const AttemptTrack& run, eng::Vec2 place);

}  // namespace WinningRuns
