/*
 * Settles a bullet's first overlap with an object tagged as an enemy: a boss loses a hit point,
 * anything else is destroyed, and the bullet goes too.
 */
#include "game/enemies/bullet.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_kinds.h"

TRAPLINE_REGISTER(Bullet) { t.field("EfxHit", &Bullet::EfxHit); }

namespace {
const char* const kEnemyTag = "Enemy";
constexpr float kHitEfxLife = 0.3f;
}  // namespace

void Bullet::onTriggerBegin(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    if (live_.spent || o.tag != kEnemyTag) return;
    // Set before any effect, so a second report in the same step cannot take another hit point.
    live_.spent = true;
    GameplayControl* g = GameplayControl::_instance.get();
    Map* map = g ? g->CurrentMap.get() : nullptr;
    // Where bullets are useless the bullet is still used up, but without damage or effect. Having
    // no map counts as normal bullets.
    if (!map || !map->Bulletuseless) {
        // An enemy's colliders may sit on its children.
        Enemy* enemy = o.getComponentInParent<Enemy>();
        if (enemy && enemy_kind::of(enemy->Types).boss) {
            enemy->HP -= 1;
            if (map) map->ReduceHealthBoss();
        } else {
            // Destroys the object that holds the Enemy, not just the child that was touched.
            world().destroy(enemy ? &enemy->gameObject() : &o);
        }
        if (g && EfxHit) g->SpawnEfx(EfxHit, transform().position(), kHitEfxLife);
    }
    world().destroy(&gameObject());
}
