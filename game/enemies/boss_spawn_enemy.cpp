/*
 * Releases enemies in timed waves through a chain of short routines. Each run of wave waits, makes
 * one release and then starts its successor, while index carries the count from one run to the
 * next. The chain ends when a wave is full and SpawnLoop is off, or when PrefsEnemy is empty.
 */
#include "game/enemies/boss_spawn_enemy.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/enemies/enemy.h"

TRAPLINE_REGISTER(BossSpawnEnemy) {
    t.field("PrefsEnemy", &BossSpawnEnemy::PrefsEnemy);
    t.field("PrefabEnemy", &BossSpawnEnemy::PrefabEnemy);
    t.field("RandomEnemy", &BossSpawnEnemy::RandomEnemy);
    t.field("SpawnLoop", &BossSpawnEnemy::SpawnLoop);
    t.field("EnemyJump", &BossSpawnEnemy::EnemyJump);
    t.field("Time", &BossSpawnEnemy::Time);            /// s, before each wave
    t.field("BreakTime", &BossSpawnEnemy::BreakTime);  /// s, between releases
    t.field("JumpForce", &BossSpawnEnemy::JumpForce);  /// N·s, upward
    t.field("MaxEnemy", &BossSpawnEnemy::MaxEnemy);
    t.field("index", &BossSpawnEnemy::index);
}

void BossSpawnEnemy::start() { startRoutine(wave(Time)); }

eng::Routine BossSpawnEnemy::wave(float delay) {
    co_await eng::wait(delay);
    if (PrefsEnemy.empty()) {
        eng::log::error("BossSpawnEnemy '" + gameObject().name + "': PrefsEnemy is empty");
        co_return;
    }
    const int n = static_cast<int>(PrefsEnemy.size());
    PrefabEnemy = PrefsEnemy[RandomEnemy ? world().random().range(0, n) : 0];
    if (PrefabEnemy) {
        eng::GameObject* o = world().instantiate(*PrefabEnemy, transform().position(), 0.0f, transform().parent());
        if (auto* e = o->getComponent<Enemy>()) {
            // Enemy::start reads both values once to give the push, so they have to be in place
            // before it runs.
            e->JumpStartEnemy = EnemyJump;
            e->Force = JumpForce;
        }
    }
    // An empty entry in PrefsEnemy still uses up one release of the wave.
    index += 1;
    // With Time 5, BreakTime 1 and MaxEnemy 3, releases come at about 5, 6 and 7 seconds, and a
    // looping wave begins again 5 seconds after the last. The check follows the release, so even a
    // MaxEnemy of 0 lets one out.
    if (index >= MaxEnemy) {
        index = 0;
        if (SpawnLoop) startRoutine(wave(Time));
        co_return;
    }
    co_await eng::wait(BreakTime);
    // The next release happens one frame later, in a routine of its own.
    startRoutine(wave(0));
}
