#pragma once
// The game's tuning values, authored on the game scene. The defaults here are
// the shipped tuning, so a scene object without values plays the same.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class GameValue : public eng::Component {
    TRAPLINE_COMPONENT(GameValue)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<GameValue> _instance;

    /// Upward speed a jump gives, units/s.
    float JumpHeight = 15.0f;
    /// Running speed, units/s (1.4 times that in the air).
    float SpeedPlayer = 4.5f;
    /// Default walking speed of enemies, units/s.
    float SpeedEnemy = 1.5f;
    /// Upward speed a bounce gives (stomps, springy grounds), units/s.
    float BouncyPlayer = 12.0f;

    void onCreate() override;
};
