// Spawners, boss waves, the wake-up trigger and the template shelf.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/enemies/boss_spawn_enemy.h"
#include "game/enemies/spawn_enemy.h"
#include "game/enemies/start_enemy.h"
#include "tests/game/enemies/enemy_fixture.h"

using test::EnemyWorld;

namespace {

// Runs spawners, boss waves and the wake-up trigger in a small physics world and counts the
// enemies present at chosen moments. Check times lie shortly before and after a release is due, so
// one that comes early or late changes the count. Walk-in cases move a real player through a
// trigger collider, by key press or by setting its position. The last test covers the shelf of
// templates, of which one may exist.
std::vector<Enemy*> enemies(EnemyWorld& w) { return w.world.findAll<Enemy>(); }

// A spawner under the level, its spawn point at `at`, with a 2 by 2 trigger around it when `trigger`.
SpawnEnemy* spawner(EnemyWorld& w, eng::Vec2 at, bool trigger) {
    // Placed under the level because the released enemies are expected to be children of the level
    // too.
    auto* o = w.world.createObject("Spawner", &w.level->transform());
    o->transform().setPosition({at.x, at.y, 0});
    if (trigger) {
        auto* c = o->addComponent<eng::BoxCollider>();
        c->setSize({2, 2});
        c->setTrigger(true);
    }
    auto* s = o->addComponent<SpawnEnemy>();
    // The spawner is its own spawn point, so enemies appear where it stands.
    s->VitrisinhEnemy = o;
    return s;
}

}  // namespace

TEST(SpawnEnemy, ATimedLineEndsWithItsImmortalEnemy) {
    EnemyWorld w;
    w.ground(-10, 30);
    SpawnEnemy* s = spawner(w, {0, 0.5f}, false);
    s->MaxEnemy = 3;
    // Times count from the start of the test. Releases come about two seconds apart, the third is
    // the immortal one, and the row at 9.0 shows that no fourth follows.
    const std::vector<std::pair<double, std::vector<EnemyType>>> expected = {
        {0.1, {EnemyType::Basic}},
        {1.8, {EnemyType::Basic}},
        {2.2, {EnemyType::Basic, EnemyType::Basic}},
        {4.2, {EnemyType::Basic, EnemyType::Basic, EnemyType::Immortal}},
        {9.0, {EnemyType::Basic, EnemyType::Basic, EnemyType::Immortal}},
    };
    double t = 0;
    for (const auto& [at, kinds] : expected) {
        // Only the difference is stepped: from 0.1 to 1.8 is 1.7 s.
        w.seconds(at - t);
        t = at;
        std::vector<EnemyType> seen;
        for (Enemy* e : enemies(w)) seen.push_back(e->Types);
        EXPECT_EQ(seen, kinds) << "at " << at << " s";
    }
    EXPECT_EQ(s->EnemyCount, 3);
    // The spawner overwrites its own PrefabEnemy for the last release, so the field does not keep
    // its starting value.
    EXPECT_EQ(s->PrefabEnemy, w.prefabs->PrefabsEnemyImmotal);
    for (Enemy* e : enemies(w)) EXPECT_EQ(e->gameObject().transform().parent(), &w.level->transform());
}

TEST(SpawnEnemy, AWalkInSpawnerThrowsOnlyOnItsFirstWalkIn) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "a throw every 2 s" : "one throw");
        EnemyWorld w({-3, 0.05f});
        w.ground(-10, 30);
        SpawnEnemy* s = spawner(w, {0, 1}, true);
        s->SpawnEnemyJump = true;
        s->SpawnMultiEnemyJump = multi;
        s->MaxEnemy = 2;
        s->Force = 6;
        s->PrefabEnemy = w.templ("EnemyImmortal");
        // The player stands at x -3, outside the trigger, which reaches from -1 to 1.
        w.seconds(1);
        EXPECT_TRUE(enemies(w).empty()) << "nothing before the walk-in";
        w.press(eng::Key::Right);
        for (int i = 0; i < 120 && !s->Spawned; ++i) w.frames(1);
        ASSERT_TRUE(s->Spawned);
        w.release(eng::Key::Right);
        std::vector<Enemy*> first = enemies(w);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_TRUE(first[0]->JumpStartEnemy);
        EXPECT_FLOAT_EQ(first[0]->Force, 6);
        // Just over the two-second gap between throws: a repeating spawner has made its second by
        // now, a single one has not.
        w.seconds(2.1);
        EXPECT_EQ(enemies(w).size(), multi ? 2u : 1u);
        // Walking out and in again throws nothing more.
        w.player()->transform().setPosition({-3, 0.05f, 0});
        // Time for the physics to notice the player leaving; without it the move back might not
        // count as a new walk-in.
        w.seconds(0.5);
        w.player()->transform().setPosition({0, 0.05f, 0});
        w.seconds(4);
        EXPECT_EQ(enemies(w).size(), multi ? 2u : 1u);
    }
}

TEST(BossSpawnEnemy, WavesOfOneWithALoopReleaseOneEveryTimeSeconds) {
    EnemyWorld w;
    w.ground(-10, 40);
    auto* o = w.world.createObject("BossSpawner", &w.level->transform());
    o->transform().setPosition({0, 1, 0});
    auto* s = o->addComponent<BossSpawnEnemy>();
    s->PrefsEnemy = {w.templ("EnemyBasic")};
    s->MaxEnemy = 1;
    s->SpawnLoop = true;
    s->Time = 3;
    s->EnemyJump = true;
    s->JumpForce = 4;
    for (double at : {2.9, 3.1, 5.9, 6.1, 9.1}) {
        // Steps up to the absolute time `at` by the world's own clock, so rounding to whole frames
        // does not add up.
        w.seconds(at - w.world.time().time());
        // One enemy for each full three seconds: 0 at 2.9, 1 at 3.1 and 5.9, 2 at 6.1, 3 at 9.1.
        const size_t n = at < 3 ? 0 : at < 6 ? 1 : at < 9 ? 2 : 3;
        EXPECT_EQ(enemies(w).size(), n) << "at " << at << " s";
    }
    for (Enemy* e : enemies(w)) {
        EXPECT_TRUE(e->JumpStartEnemy);
        EXPECT_FLOAT_EQ(e->Force, 4);
    }
    EXPECT_EQ(s->index, 0);

    // A wave of three, half a second apart, once.
    EnemyWorld v;
    // A fresh world, so the enemies of the loop above are not counted.
    v.ground(-10, 40);
    auto* p = v.world.createObject("BossSpawner", &v.level->transform());
    auto* once = p->addComponent<BossSpawnEnemy>();
    once->PrefsEnemy = {v.templ("EnemyBasic"), v.templ("EnemyImmortal")};
    // The kinds are drawn at random, so only the numbers are checked below.
    once->RandomEnemy = true;
    once->MaxEnemy = 3;
    once->Time = 1;
    once->BreakTime = 0.5f;
    // Releases are due at 1, 1.5 and 2 s, which gives one enemy at 1.1 s and three at 2.2 s.
    // Without SpawnLoop the count then stays at three.
    v.seconds(1.1);
    EXPECT_EQ(v.world.findAll<Enemy>().size(), 1u);
    v.seconds(1.1);
    EXPECT_EQ(v.world.findAll<Enemy>().size(), 3u);
    v.seconds(5);
    EXPECT_EQ(v.world.findAll<Enemy>().size(), 3u);
}

TEST(StartEnemy, AStandingEnemyWalksWhenThePlayerPassesAndTheTriggerFiresOnce) {
    EnemyWorld w({-3, 0.05f});
    w.ground(-10, 30);
    eng::Ref<Enemy> e = w.enemy("EnemyBasic", {8, 0.05f}, [](Enemy& x) { x.conQuaidungyen = true; });
    auto* o = w.world.createObject("Wake", &w.level->transform());
    o->transform().setPosition({0, 1, 0});
    auto* c = o->addComponent<eng::BoxCollider>();
    c->setSize({1, 2});
    c->setTrigger(true);
    auto* wake = o->addComponent<StartEnemy>();
    wake->targetEnemy = e.get();
    w.seconds(2);
    EXPECT_NEAR(e->transform().position().x, 8, 1e-3) << "stays put until started";
    w.press(eng::Key::Right);
    // The trigger switches its own object off when it fires, and the loop uses that as its signal,
    // giving up after 120 frames.
    for (int i = 0; i < 120 && o->activeSelf(); ++i) w.frames(1);
    EXPECT_FALSE(o->activeSelf());
    // The trigger gives a speed of its own, 2, not the usual 1.5 of a walking enemy.
    EXPECT_FLOAT_EQ(e->Speed, 2);
}

TEST(EnemyPrefabs, ASecondShelfRemovesItsWholeObject) {
    EnemyWorld w;
    eng::Ref<eng::GameObject> second = w.world.createObject("Second");
    // Held by Ref because the whole object, not just the component, must be gone after one frame.
    second->addComponent<EnemyPrefabs>();
    w.frames(1);
    EXPECT_EQ(EnemyPrefabs::_instance.get(), w.prefabs);
    EXPECT_FALSE(second);
}
