/*
 * Releases enemies either on a timer or by throwing them when the player walks in. Without
 * SpawnEnemyJump, start begins timedLine, which picks a template from EnemyPrefabs for each
 * release. A player entering the trigger leads to CheckSpawnEnemy, once or repeatedly through
 * throwLine. Both routines share EnemyCount and stop when it reaches MaxEnemy.
 */
#include "game/enemies/spawn_enemy.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"

TRAPLINE_REGISTER(SpawnEnemy) {
    t.field("PrefabEnemy", &SpawnEnemy::PrefabEnemy);
    t.field("VitrisinhEnemy", &SpawnEnemy::VitrisinhEnemy);
    t.field("MaxEnemy", &SpawnEnemy::MaxEnemy);
    t.field("SpawnEnemyJump", &SpawnEnemy::SpawnEnemyJump);
    t.field("Force", &SpawnEnemy::Force);  /// N·s, upward
    t.field("Spawned", &SpawnEnemy::Spawned);
    t.field("EnemyCount", &SpawnEnemy::EnemyCount);
    t.field("SpawnMultiEnemyJump", &SpawnEnemy::SpawnMultiEnemyJump);
    t.method("CheckSpawnEnemy", &SpawnEnemy::CheckSpawnEnemy);
}

namespace {
// Both ways of releasing space their enemies this far apart (game seconds).
constexpr float kReleaseInterval = 2.0f;
const char* const kPlayerTag = "Player";
}  // namespace

void SpawnEnemy::start() {
    if (!SpawnEnemyJump) startRoutine(timedLine());
}

// Without a spawn point the spawner's own position is used. The new object becomes a sibling of
// the spawner, not its child.
eng::GameObject* SpawnEnemy::release(const eng::Prefab& prefab) {
    const eng::GameObject* at = VitrisinhEnemy.get();
    const eng::Vec3 p = at ? at->transform().position() : transform().position();
    return world().instantiate(prefab, p, 0.0f, transform().parent());
}

eng::Routine SpawnEnemy::timedLine() {
    while (EnemyCount < MaxEnemy) {
        // Counting before the release lets the test below recognise the last enemy, and ends the
        // loop even if no template is found. With MaxEnemy 3, counts 1 and 2 give Basic and 3
        // gives Immortal; with MaxEnemy 1 the only enemy is Immortal.
        EnemyCount += 1;
        EnemyPrefabs* prefabs = EnemyPrefabs::_instance.get();
        if (prefabs) PrefabEnemy = EnemyCount < MaxEnemy ? prefabs->PrefabsEnemybasic : prefabs->PrefabsEnemyImmotal;
        if (PrefabEnemy) release(*PrefabEnemy);
        else eng::log::error("SpawnEnemy '" + gameObject().name + "': no enemy template to release");
        co_await eng::wait(kReleaseInterval);
    }
}

void SpawnEnemy::onTriggerBegin(eng::Collider& other) {
    if (other.gameObject().tag != kPlayerTag || Spawned) return;
    // Set before anything is released, so walking out and in again cannot start a second round.
    Spawned = true;
    if (SpawnMultiEnemyJump) startRoutine(throwLine());
    else CheckSpawnEnemy();
}

eng::Routine SpawnEnemy::throwLine() {
    while (EnemyCount < MaxEnemy) {
        EnemyCount += 1;
        CheckSpawnEnemy();
        co_await eng::wait(kReleaseInterval);
    }
}

void SpawnEnemy::CheckSpawnEnemy() {
    if (!PrefabEnemy) {
        eng::log::error("SpawnEnemy '" + gameObject().name + "': PrefabEnemy is not set");
        return;
    }
    eng::GameObject* o = release(*PrefabEnemy);
    if (auto* e = o->getComponent<Enemy>()) {
        // Set on the new copy, so the shared template stays unchanged; a template without an Enemy
        // is still released, just not thrown.
        e->JumpStartEnemy = true;
        e->Force = Force;
    }
}
