#pragma once
// The game's tuning values, authored on the game scene. The defaults here are
// the shipped tuning, so a scene object without values plays the same.
//
// Under the player's own gravity (39 units/s2, its template's gravity scale 4)
// a jump of 15 rises 2.9 units, clearing a two-tile wall, in 0.76 s of air; it
// stays above 14 for the first physics step, so a smart enemy sees a real jump
// as a hard one and a bounce of 12 (1.8 units up) as not. Running at 4.5 units/s
// crosses a 16:9 screen in 4 s, lively yet slow enough to see a trap coming;
// at 1.4 times that in the air a jump carries 4.8 units, a four-tile gap.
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
