// The game scene a few frames in, with levels entered as the level screen
// enters them, and the play the level-frame benchmarks time.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>

#include "benchmarks/game_scene.h"
#include "engine/core/prefab.h"
#include "game/core/gameplay_control.h"

namespace bench {

struct LevelScene : GameScene {
    LevelScene() { frames(5); }
    GameplayControl& gameplay() { return *GameplayControl::_instance; }
    void enter(int level) {
        gameplay().CurrentIDLevel = level;
        gameplay().SelectLevel(level);
        frames(1);
    }
    /// Puts `prefab` in the game's level list after the shipped ones and enters it.
    void enter(std::shared_ptr<eng::Prefab> prefab) {
        gameplay().PrefabsMap.push_back(std::move(prefab));
        enter(static_cast<int>(gameplay().PrefabsMap.size()));
    }
};

/// One timed frame per iteration: the player holds right and jumps every 40
/// frames; every four seconds the level is replayed, untimed, so the run goes
/// on. `beforeReplay` runs untimed just before each Replay.
inline void runAndJump(benchmark::State& state, LevelScene& game, const std::function<void()>& beforeReplay = {}) {
    game.input->queueKey(eng::Key::Right, true);
    int frame = 0;
    for (auto _ : state) {
        game.frames(1);
        if (++frame % 240 == 0) {
            state.PauseTiming();
            if (beforeReplay) beforeReplay();
            game.gameplay().Replay();
            // The key is still down: a fresh press for the fresh player.
            game.input->queueKey(eng::Key::Right, false);
            game.frames(1);
            game.input->queueKey(eng::Key::Right, true);
            state.ResumeTiming();
        } else if (frame % 40 == 0) {
            game.input->queueKey(eng::Key::Up, true);
        } else if (frame % 40 == 1) {
            game.input->queueKey(eng::Key::Up, false);
        }
    }
}

}  // namespace bench
