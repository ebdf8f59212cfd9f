#include "game/elements/special_ground.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/control.h"
#include "game/core/player_control.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"

TRAPLINE_REGISTER(SpecialGround) {
    t.field("Types", &SpecialGround::Types);
    t.field("SpriteChange", &SpecialGround::SpriteChange);
    t.field("EnemyLeftMove", &SpecialGround::EnemyLeftMove);
    t.field("speedEnemy", &SpecialGround::speedEnemy);  /// units/s
    t.field("ChangeToBoardGround", &SpecialGround::ChangeToBoardGround);
    t.field("alwaytrigger", &SpecialGround::alwaytrigger);
    t.field("spawnImmotalEnemy", &SpecialGround::spawnImmotalEnemy);
    t.field("spawnedEnemy", &SpecialGround::spawnedEnemy);
    t.field("Board", &SpecialGround::Board);
    t.method("CheckCollision", &SpecialGround::CheckCollision);
    t.method("ShowBoard", &SpecialGround::ShowBoard);
}

namespace {
// Height above the block at which a released enemy appears.
constexpr float kEnemyDropHeight = 0.5f;
}  // namespace

void SpecialGround::CheckCollision() {
    // Only the invisible kinds are revealed by the head.
    if (Types != GroundType::InvisibleGround && Types != GroundType::InvisibleSpawnEnemy &&
        Types != GroundType::BreakGround)
        return;
    auto* renderer = getComponent<eng::SpriteRenderer>();
    if (renderer) renderer->setEnabled(true);
    if (PlayerControl* p = Control::CurrentPlayer.get()) p->PlaySound(p->AudioBoxHit);
    if (SpriteChange && renderer) renderer->sprite = SpriteChange;
    if (!alwaytrigger) {
        std::vector<eng::Collider*> colliders;
        gameObject().getComponentsInChildren<eng::Collider>(colliders, true);
        for (eng::Collider* c : colliders) c->setTrigger(false);
    }
    if (Types == GroundType::InvisibleSpawnEnemy && !spawnedEnemy) {
        useUp();
        enemyDrop(EnemyLeftMove);
    }
    if (ChangeToBoardGround) Types = GroundType::BoardGround;
}

void SpecialGround::ShowBoard() {
    if (auto* r = getComponent<eng::SpriteRenderer>()) r->sprite = SpriteChange;
    if (eng::GameObject* board = Board.get(); board && !board->activeSelf()) board->setActive(true);
}

void SpecialGround::useUp() {
    if (spawnedEnemy) return;
    spawnedEnemy = true;
    if (auto* r = getComponent<eng::SpriteRenderer>(); r && SpriteChange) r->sprite = SpriteChange;
}

void SpecialGround::enemyDrop(bool leftMoveStart) {
    EnemyPrefabs* prefabs = EnemyPrefabs::_instance.get();
    const std::shared_ptr<eng::Prefab>* which = nullptr;
    if (prefabs) which = spawnImmotalEnemy ? &prefabs->PrefabsEnemyImmotal : &prefabs->PrefabsEnemybasic;
    if (!which || !*which) {
        eng::log::error("SpecialGround '" + gameObject().name + "': no enemy template to release");
        return;
    }
    const eng::Vec3 at = transform().position() + eng::Vec3{0, kEnemyDropHeight, 0};
    eng::GameObject* o = world().instantiate(**which, at, 0.0f, transform().parent());
    if (auto* e = o->getComponent<Enemy>()) {
        e->LeftMoveStart = leftMoveStart;
        if (speedEnemy > 0) e->speedEnemy = speedEnemy;
    }
}
