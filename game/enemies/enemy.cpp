#include "game/enemies/enemy.h"

#include "game/core/gameplay_control.h"
#include "game/core/map.h"

TRAPLINE_REGISTER(Enemy) {
    t.field("Types", &Enemy::Types);
    t.field("LeftMoveStart", &Enemy::LeftMoveStart);
    t.field("speedEnemy", &Enemy::speedEnemy);  /// units/s; 0 takes GameValue.SpeedEnemy
    t.field("HP", &Enemy::HP);
}

void Enemy::start() {
    // Every enemy of a level starts with the level's boss health.
    GameplayControl* g = GameplayControl::_instance.get();
    if (Map* m = g ? g->CurrentMap.get() : nullptr) HP = m->HPBoss;
}
