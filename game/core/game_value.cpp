/*
 * Makes the scene's tuning values settable by field name and keeps the first instance in
 * _instance, which a later duplicate leaves untouched as it destroys its own object.
 */
#include "game/core/game_value.h"

#include "engine/core/world.h"

eng::Ref<GameValue> GameValue::_instance;

TRAPLINE_REGISTER(GameValue) {
    t.field("JumpHeight", &GameValue::JumpHeight);      /// units/s, 15
    t.field("SpeedPlayer", &GameValue::SpeedPlayer);    /// units/s, 4.5
    t.field("SpeedEnemy", &GameValue::SpeedEnemy);      /// units/s, 1.5
    t.field("BouncyPlayer", &GameValue::BouncyPlayer);  /// units/s, 12
}

void GameValue::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}
