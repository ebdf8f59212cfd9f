#pragma once
// The game scene's shelf of templates that blocks, items and spawners
// instantiate at run time.
#include <memory>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class EnemyPrefabs : public eng::Component {
    TRAPLINE_COMPONENT(EnemyPrefabs)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<EnemyPrefabs> _instance;

    /// A Basic enemy (spawners, enemy-releasing blocks).
    std::shared_ptr<eng::Prefab> PrefabsEnemybasic;
    /// An Immortal enemy (the last of a spawner's line, immortal-releasing blocks).
    std::shared_ptr<eng::Prefab> PrefabsEnemyImmotal;
    // Items the blocks release.
    std::shared_ptr<eng::Prefab> PrefabsItemInvisible;
    /// The coin (ground groups turned into coins, coin blocks).
    std::shared_ptr<eng::Prefab> Coin;
    std::shared_ptr<eng::Prefab> PrefabsChangeAllToCoin;
    std::shared_ptr<eng::Prefab> ItemBomb;
    std::shared_ptr<eng::Prefab> GiantItem;
    std::shared_ptr<eng::Prefab> GiantMushRoomItem;
    std::shared_ptr<eng::Prefab> FlipItem;
    std::shared_ptr<eng::Prefab> Growth;
    std::shared_ptr<eng::Prefab> Ta;
    std::shared_ptr<eng::Prefab> Sung;
    std::shared_ptr<eng::Prefab> Key;

    void onCreate() override;
};
