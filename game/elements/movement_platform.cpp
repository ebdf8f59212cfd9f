#include "game/elements/movement_platform.h"

TRAPLINE_REGISTER(MovementPlatform) {
    t.field("_isCloud", &MovementPlatform::_isCloud);
    t.field("Move", &MovementPlatform::Move);
    t.field("delay1TiroimoiMove", &MovementPlatform::delay1TiroimoiMove);
    t.field("NonSetparent", &MovementPlatform::NonSetparent);
    t.field("ChangeSizeCheckGround", &MovementPlatform::ChangeSizeCheckGround);
    t.field("TimeDelay", &MovementPlatform::TimeDelay);  /// seconds
    t.field("ActiveEnemy", &MovementPlatform::ActiveEnemy);
    t.field("Spawned", &MovementPlatform::Spawned);
    t.method("SpawnEnemy", &MovementPlatform::SpawnEnemy);
}

void MovementPlatform::SpawnEnemy() {
    Spawned = true;
    for (auto& e : ActiveEnemy)
        if (e) e->setActive(true);
}

eng::Routine MovementPlatform::delay1tiroimoimove() {
    if (Move) co_return;
    co_await eng::wait(TimeDelay);
    Move = true;
}
