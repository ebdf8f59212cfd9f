#pragma once
// Small helpers the skin shop and the reward meter share.
#include <algorithm>
#include <vector>

#include "game/progress/game_pref.h"

/// The game's GamePref, or a detached one over the same store when the scene has none.
GamePref& skinPref();

inline bool listHas(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
