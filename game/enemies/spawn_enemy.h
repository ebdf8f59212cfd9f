#pragma once
// A spawner of a level: either a timed line of enemies from the start (Basic
// ones, the last one Immortal), or enemies thrown up at its spawn point when
// the player walks into its trigger.
#include <memory>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class SpawnEnemy : public eng::Component {
    TRAPLINE_COMPONENT(SpawnEnemy)
public:
    /// What a throw instantiates; the timed line writes the template it used last.
    std::shared_ptr<eng::Prefab> PrefabEnemy;
    /// Releases appear at this object's world position.
    eng::Ref<eng::GameObject> VitrisinhEnemy;
    /// Enemies released in all.
    int MaxEnemy = 0;
    /// False: the timed line runs from the start; true: release only on walk-in.
    bool SpawnEnemyJump = false;
    /// Upward push given to thrown enemies, N·s.
    float Force = 0;
    /// The player has walked in once.
    bool Spawned = false;
    /// Enemies released so far (both ways of releasing count here).
    int EnemyCount = 0;
    /// On walk-in, throw MaxEnemy enemies 2 s apart instead of one.
    bool SpawnMultiEnemyJump = false;

    /// One throw: PrefabEnemy at the spawn point, leaping up with Force.
    void CheckSpawnEnemy();

    void start() override;
    void onTriggerBegin(eng::Collider& other) override;

private:
    eng::Routine timedLine();
    eng::Routine throwLine();
    eng::GameObject* release(const eng::Prefab& prefab);
};
