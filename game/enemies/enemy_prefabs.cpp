/*
 * Publishes one shared set of item and enemy templates through _instance, which
 * SpawnEnemy::timedLine reads on each release. The first component created takes the pointer; a
 * later one destroys its whole game object and returns before touching it.
 */
#include "game/enemies/enemy_prefabs.h"

#include "engine/core/world.h"

eng::Ref<EnemyPrefabs> EnemyPrefabs::_instance;

TRAPLINE_REGISTER(EnemyPrefabs) {
    t.field("PrefabsEnemybasic", &EnemyPrefabs::PrefabsEnemybasic);
    t.field("PrefabsEnemyImmotal", &EnemyPrefabs::PrefabsEnemyImmotal);
    t.field("PrefabsItemInvisible", &EnemyPrefabs::PrefabsItemInvisible);
    t.field("Coin", &EnemyPrefabs::Coin);
    t.field("PrefabsChangeAllToCoin", &EnemyPrefabs::PrefabsChangeAllToCoin);
    t.field("ItemBomb", &EnemyPrefabs::ItemBomb);
    t.field("GiantItem", &EnemyPrefabs::GiantItem);
    t.field("GiantMushRoomItem", &EnemyPrefabs::GiantMushRoomItem);
    t.field("FlipItem", &EnemyPrefabs::FlipItem);
    t.field("Growth", &EnemyPrefabs::Growth);
    t.field("Ta", &EnemyPrefabs::Ta);
    t.field("Sung", &EnemyPrefabs::Sung);
    t.field("Key", &EnemyPrefabs::Key);
}

void EnemyPrefabs::onCreate() {
    // Comparing with this lets onCreate run again on the current holder without destroying it.
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}
