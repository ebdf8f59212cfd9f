#include "game/core/spawn_player.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progress/game_pref.h"

TRAPLINE_REGISTER(SpawnPlayer) {}

void SpawnPlayer::start() {
    GamePref* pref = GamePref::_instance.get();
    if (!pref || pref->ListPlayer.empty()) {
        eng::log::error("SpawnPlayer: no GamePref with player templates; no player spawned");
        return;
    }
    int skin = pref->CurrentPlayer();
    // A stored skin number the list does not hold (an older or damaged store)
    // would index past the list: fall back to the skin owned from the start.
    if (skin < 0 || skin >= static_cast<int>(pref->ListPlayer.size()) || !pref->ListPlayer[static_cast<size_t>(skin)]) {
        eng::log::warning("SpawnPlayer: skin " + std::to_string(skin) + " has no player template; spawning skin 0");
        skin = 0;
        if (!pref->ListPlayer[0]) return;
    }
    world().instantiate(*pref->ListPlayer[static_cast<size_t>(skin)], transform().position(), 0.0f,
                        transform().parent());
}
