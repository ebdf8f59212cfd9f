#pragma once
// Runs the game: builds the world from the boot hooks, loads the first scene,
// then plays in a window or steps headless frames, and prints the summary.
#include <ostream>

#include "engine/core/boot.h"

namespace app {

/// The scene a run starts in when --scene is not given.
extern const char* kDefaultScene;

/// Returns the process exit code; errors go to `err` and the log.
int run(const eng::BootOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
