/*
 * Gives the target enemy its walking speed when the player enters the trigger, then deactivates
 * its own object, even if the target no longer exists, so later entries do nothing.
 */
#include "game/enemies/start_enemy.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

TRAPLINE_REGISTER(StartEnemy) { t.field("targetEnemy", &StartEnemy::targetEnemy); }

namespace {
// The speed a woken enemy walks at, units/s.
constexpr float kWakeSpeed = 2.0f;
const char* const kPlayerTag = "Player";
}  // namespace

void StartEnemy::onTriggerBegin(eng::Collider& other) {
    if (other.gameObject().tag != kPlayerTag) return;
    if (Enemy* e = targetEnemy.get()) e->Speed = kWakeSpeed;
    gameObject().setActive(false);
}
