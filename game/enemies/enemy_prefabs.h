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

    std::shared_ptr<eng::Prefab> PrefabsEnemybasic;
    std::shared_ptr<eng::Prefab> PrefabsEnemyImmotal;
    /// The coin (ground groups turned into coins, coin blocks).
    std::shared_ptr<eng::Prefab> Coin;

    void onCreate() override;
};
