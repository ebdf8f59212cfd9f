#pragma once
// A boss level's spawner: after Time seconds it releases a wave of MaxEnemy
// enemies, BreakTime apart, from its own position; with SpawnLoop the waves
// follow each other for as long as the spawner exists.
#include <memory>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class BossSpawnEnemy : public eng::Component {
    TRAPLINE_COMPONENT(BossSpawnEnemy)
public:
    /// The enemies this spawner releases.
    std::vector<std::shared_ptr<eng::Prefab>> PrefsEnemy;
    /// The template used last.
    std::shared_ptr<eng::Prefab> PrefabEnemy;
    /// Pick a random entry of PrefsEnemy for each release; otherwise always the first.
    bool RandomEnemy = false;
    /// Start a new wave after each finished wave.
    bool SpawnLoop = false;
    /// Released enemies get the starting push.
    bool EnemyJump = false;
    /// Seconds before each wave.
    float Time = 0;
    /// Seconds between two releases within a wave.
    float BreakTime = 0;
    /// Size of the starting push, N·s.
    float JumpForce = 0;
    /// Releases per wave.
    int MaxEnemy = 0;
    /// Releases so far in the current wave.
    int index = 0;

    void start() override;

private:
    /// One release after `delay` seconds, then the rest of the wave.
    eng::Routine wave(float delay);
};
