#pragma once
// A trigger that sets a waiting enemy walking when the player comes near; it fires once.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class Enemy;

class StartEnemy : public eng::Component {
    TRAPLINE_COMPONENT(StartEnemy)
public:
    /// The enemy to set walking.
    eng::Ref<Enemy> targetEnemy;

    void onTriggerBegin(eng::Collider& other) override;
};
