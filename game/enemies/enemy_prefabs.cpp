#include "game/enemies/enemy_prefabs.h"

#include "engine/core/world.h"

eng::Ref<EnemyPrefabs> EnemyPrefabs::_instance;

TRAPLINE_REGISTER(EnemyPrefabs) {
    t.field("PrefabsEnemybasic", &EnemyPrefabs::PrefabsEnemybasic);
    t.field("PrefabsEnemyImmotal", &EnemyPrefabs::PrefabsEnemyImmotal);
    t.field("Coin", &EnemyPrefabs::Coin);
}

void EnemyPrefabs::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}
