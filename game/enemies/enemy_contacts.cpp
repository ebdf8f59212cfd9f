// Enemy's contact rules: one ordered pass per contact (turning, the player,
// other enemies, giants and death boxes, bosses, breakable grounds). What a
// kind does with the player comes from its row of the kind table.
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/elements/special_ground.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_kinds.h"

namespace {

const char* const kEnemyTag = "Enemy";
const char* const kBoxdieTag = "Boxdie";
// The brick-break effect lives this long.
constexpr float kBrickEfxLife = 0.66f;

// Items that move like enemies carry an Enemy too; they destroy no enemy they meet.
bool isItem(const eng::GameObject& o) {
    static const eng::TypeInfo* items = eng::TypeRegistry::instance().find("ItemsControl");
    return items && o.getComponent(*items) != nullptr;
}

Map* currentMap() {
    GameplayControl* g = GameplayControl::_instance.get();
    return g ? g->CurrentMap.get() : nullptr;
}

// A shell in its shell breaks bricks and opens boards it runs into.
void shellHitsBlock(SpecialGround& block) {
    if (block.Types == GroundType::Brick) {
        if (GameplayControl* g = GameplayControl::_instance.get())
            g->SpawnEfx(g->EfxGachvo, block.transform().position(), kBrickEfxLife);
        block.world().destroy(&block.gameObject());
    } else if (block.Types == GroundType::BoardGround) {
        block.ShowBoard();
    }
}

}  // namespace

void Enemy::onContactBegin(const eng::Contact& c) {
    if (isDie || !c.other) return;
    eng::GameObject& other = *c.other;
    const std::string& tag = other.tag;
    const enemy_kind::Kind& kind = enemy_kind::of(Types);
    const float h = contactHeight(c.point());

    // 1. Turning at posts and pipes.
    if ((tag == FlipGround || tag == Pipe) && h > kind.turnAbove) {
        if (kind.turns) Flip(-Dir);
        if (Defense)
            if (auto* block = other.getComponent<SpecialGround>()) shellHitsBlock(*block);
    }

    // 2. The player.
    if (tag == Player) {
        if (kind.onPlayer(*this, other, h)) return;
        if (h < enemy_kind::kStompHeight)
            if (PlayerControl* p = currentPlayer()) p->Lose();
    }

    // 3. Other enemies.
    if (tag == kEnemyTag) {
        if (&other == &gameObject()) return;
        const Enemy* o = other.getComponent<Enemy>();
        if (o && enemy_kind::of(o->Types).shell) {
            Flip(transform().position().x > other.transform().position().x ? 1 : -1);  // away from the shell
        } else if (!isItem(gameObject())) {
            if (o && enemy_kind::of(o->Types).boss) return;
            world().destroy(&other);
        }
    }

    // 4. Giants crush what they touch; death boxes take enemies.
    if (Gianted) {
        if (tag == kBoxdieTag) {
            world().destroy(&gameObject());
        } else if (tag == Player) {
            if (PlayerControl* p = currentPlayer()) p->Lose();
        } else {
            world().destroy(&other);
        }
    } else if (tag == kBoxdieTag) {
        Map* m = currentMap();
        if (Types == EnemyType::SuperBoss && m && m->Type == TypeMap::Killboss)
            if (PlayerControl* p = currentPlayer()) p->Win();
        world().destroy(&gameObject());
    }

    // 5. Bosses smash special grounds.
    if (kind.boss && other.getComponent<SpecialGround>()) world().destroy(&other);

    // 6. Breakable grounds.
    if (tag == DestroyGround) world().destroy(&other);
}

void Enemy::onTriggerBegin(eng::Collider& other) {
    if (other.gameObject().tag != Player) return;
    enemy_kind::of(Types).onOverlap(*this);
}
