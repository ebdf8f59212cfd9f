#pragma once
// The player's small headless level (player_fixture.h) with what enemies
// talk to: the template shelf, the sound singleton, and helpers that place
// the shipped enemy templates, posts and walls on the level.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/data/loader.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"
#include "game/shell/sound.h"
#include "tests/game/core/player_fixture.h"

namespace test {

struct EnemyWorld : PlayerWorld {
    EnemyPrefabs* prefabs = nullptr;
    Sound* sound = nullptr;

    /// The player appears at `spawnAt`; by default far left of where enemies are placed.
    explicit EnemyWorld(eng::Vec2 spawnAt = {-40, 0.05f}) : PlayerWorld(spawnAt) {
        eng::Loader loader(world);
        auto* shelf = world.createObject("EnemyPrefabs");
        prefabs = shelf->addComponent<EnemyPrefabs>();
        prefabs->PrefabsEnemybasic = loader.loadTemplate("EnemyBasic");
        prefabs->PrefabsEnemyImmotal = loader.loadTemplate("EnemyImmortal");
        auto* s = world.createObject("Sound");
        s->addComponent<eng::AudioSource>();
        sound = s->addComponent<Sound>();
        sound->AudioEnemyHit = world.assets().get<eng::AudioClip>("enemy_hit");
        // The player's own floor, out of the way.
        ground(spawnAt.x - 3, spawnAt.x + 3);
    }

    std::shared_ptr<eng::Prefab> templ(const std::string& name) {
        eng::Loader loader(world);
        return loader.loadTemplate(name);
    }
    /// A copy of the shipped template `name` with its feet at `at`; `setup` runs
    /// right after instantiating, as a releaser's would.
    Enemy* enemy(const std::string& name, eng::Vec2 at, const std::function<void(Enemy&)>& setup = {}) {
        eng::GameObject* o = world.instantiate(*templ(name), {at.x, at.y, 0}, 0.0f, &level->transform());
        Enemy* e = o->getComponent<Enemy>();
        if (setup) setup(*e);
        return e;
    }
    /// A wall from x0 to x1 standing on y = 0, higher than any enemy hops.
    eng::GameObject* wall(float x0, float x1, const std::string& tag) { return box(tag + "Wall", {x0, 0}, {x1, 4}, tag); }
    /// Enemy-hit sounds played on the sound singleton's source.
    int hitSounds() const {
        int n = 0;
        if (auto* src = sound->_audio.get())
            for (const eng::AudioPlay* p : audio->playsOf(*src)) n += p->clip == "enemy_hit" ? 1 : 0;
        return n;
    }
    static bool alive(const eng::Ref<Enemy>& e) { return e && !e->gameObject().destroying(); }
};

}  // namespace test
