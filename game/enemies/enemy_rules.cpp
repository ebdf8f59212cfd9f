// What enemies, spawners and the wake-up trigger ask of their authored values
// in a level (checked by the level checker; nothing here runs in play).
#include <string>

#include "engine/core/layers.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/core/level_rules.h"
#include "game/enemies/boss_spawn_enemy.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/spawn_enemy.h"
#include "game/enemies/start_enemy.h"

namespace {

// Looks at every collider on the object itself, not on its children, and stops at the first
// trigger; an object with no collider gives false.
bool hasTrigger(const eng::GameObject& o) {
    for (const eng::Collider* c : o.getComponents<eng::Collider>())
        if (c->isTrigger()) return true;
    return false;
}

// Visits each Enemy in the level and reports every broken rule separately, so one enemy can
// produce several messages in a single run.
void checkEnemies(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<Enemy>(level, [&](const Enemy& e) {
        const eng::GameObject& o = e.gameObject();
        const int kind = static_cast<int>(e.Types);
        // Valid numbers start at 1 and end at the table's row count, so with ten rows both 0 and
        // 11 are reported.
        if (kind < 1 || kind > static_cast<int>(enemy_kind::end() - enemy_kind::begin()))
            report(&o, "Enemy.Types " + std::to_string(kind) + " is not an enemy kind (1 to 10)");
        if (o.tag != "Enemy") report(&o, "an enemy must be tagged \"Enemy\" (bullets, items and other enemies look for it), not \"" + o.tag + "\"");
        // Written as not-above-zero rather than at-or-below-zero so that a NaN size is reported
        // too.
        if (!(e.OriginalSizeX > 0)) report(&o, "Enemy.OriginalSizeX must be above 0 (its drawn size; 0 makes it vanish)");
        // Either an assigned Rig2D or a Body on the same object satisfies this.
        if (!e.Rig2D && !o.getComponent<eng::Body>()) report(&o, "an enemy needs a Body (it falls, jumps and is pushed by it)");
        if (e.Types == EnemyType::SmartEnemy) {
            if (!(e.jumpHeight > 0)) report(&o, "Enemy.jumpHeight must be above 0 for a SmartEnemy");
            if (e.Layer_CheckGround.bits == 0) report(&o, "Enemy.Layer_CheckGround must name the layers a SmartEnemy stands on");
            // Probes that see the enemy's own layer find its own body and jump it forever.
            for (const eng::LayerMask* m : {&e.Layer_CheckGround, &e.Layer_CheckJump})
                if (m->contains(o.layer))
                    report(&o, "a SmartEnemy's probe layers must not include its own layer '" + eng::layers::name(o.layer) + "'");
        }
    });
}

// Covers three components under one rule name: the two spawners and StartEnemy, the wake-up
// trigger.
void checkSpawners(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<SpawnEnemy>(level, [&](const SpawnEnemy& s) {
        const eng::GameObject& o = s.gameObject();
        if (!s.VitrisinhEnemy) report(&o, "SpawnEnemy.VitrisinhEnemy (the spawn point) must be set");
        // Both release loops in SpawnEnemy run while EnemyCount is below MaxEnemy, so 0 would
        // release nothing from them.
        if (s.MaxEnemy < 1) report(&o, "SpawnEnemy.MaxEnemy must be 1 or more");
        // Only walk-in spawners must bring their own template, because the timed line takes its
        // templates from EnemyPrefabs.
        if (s.SpawnEnemyJump) {
            if (!s.PrefabEnemy) report(&o, "SpawnEnemy.PrefabEnemy must be set for a walk-in spawner (SpawnEnemyJump)");
            if (!hasTrigger(o)) report(&o, "a walk-in spawner (SpawnEnemyJump) needs a trigger collider for the player to walk into");
        }
    });
    level_check::eachComponent<BossSpawnEnemy>(level, [&](const BossSpawnEnemy& s) {
        const eng::GameObject& o = s.gameObject();
        if (s.PrefsEnemy.empty()) report(&o, "BossSpawnEnemy.PrefsEnemy must list at least one enemy template");
        // An empty list skips this loop and gets the message above instead. Positions in the
        // message count from 0, so the second entry is item 1.
        for (size_t i = 0; i < s.PrefsEnemy.size(); ++i)
            if (!s.PrefsEnemy[i]) report(&o, "BossSpawnEnemy.PrefsEnemy item " + std::to_string(i) + " is empty");
        if (s.MaxEnemy < 1) report(&o, "BossSpawnEnemy.MaxEnemy must be 1 or more");
        if (s.Time < 0 || s.BreakTime < 0) report(&o, "BossSpawnEnemy.Time and BreakTime must not be negative");
        // One positive delay is enough to pass: Time 0 with BreakTime 0.5 is accepted, while 0 and
        // 0 is reported when the spawner loops.
        if (s.SpawnLoop && s.Time <= 0 && s.BreakTime <= 0)
            report(&o, "a looping BossSpawnEnemy with Time and BreakTime 0 releases an enemy every frame");
    });
    level_check::eachComponent<StartEnemy>(level, [&](const StartEnemy& s) {
        const eng::GameObject& o = s.gameObject();
        // StartEnemy skips a null target and still switches itself off, so in play a forgotten
        // target would show no error.
        if (!s.targetEnemy) report(&o, "StartEnemy.targetEnemy must be set");
        if (!hasTrigger(o)) report(&o, "a StartEnemy needs a trigger collider for the player to walk into");
    });
}

// These constants exist for their initialisers: addRule runs during static initialisation, so the
// rules are listed without any other code calling into this one.
const bool enemiesRegistered = level_check::addRule("Enemy", &checkEnemies);
const bool spawnersRegistered = level_check::addRule("SpawnEnemy", &checkSpawners);

}  // namespace
