#pragma once
// Small pieces for the level elements' tests, on top of the player's world:
// moving boxes with a kinematic body, bare nodes for waypoints and targets;
// and a world with a shelf of small templates (enemies, the items blocks
// release, the popping coin), blocks built in code, and contacts made by hand
// where a test needs a contact at an exact height.
#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/items_control.h"
#include "game/elements/special_ground.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"
#include "tests/game/core/player_fixture.h"

namespace test {

/// A node of the level at `p` (a waypoint, a target, a rope's end).
inline eng::GameObject* node(PlayerWorld& w, const std::string& name, eng::Vec3 p) {
    auto* o = w.world.createObject(name, &w.level->transform());
    o->transform().setPosition(p);
    return o;
}

/// A box of `size` centred at `centre` with a kinematic body, on the Ground layer.
inline eng::GameObject* movingBox(PlayerWorld& w, const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                                  const std::string& tag = "Ground") {
    auto* o = w.world.createObject(name, &w.level->transform());
    o->tag = tag;
    o->layer = *eng::layers::fromName("Ground");
    o->transform().setPosition({centre.x, centre.y, 0});
    o->addComponent<eng::Body>()->setBodyType(eng::BodyType::Kinematic);
    o->addComponent<eng::BoxCollider>()->setSize(size);
    return o;
}

struct ElementsWorld : PlayerWorld {
    EnemyPrefabs* prefabs = nullptr;

    explicit ElementsWorld(eng::Vec2 spawnAt = {0, 0.05f}) : PlayerWorld(spawnAt) {
        prefabs = world.createObject("EnemyPrefabs")->addComponent<EnemyPrefabs>();
        prefabs->PrefabsEnemybasic = enemyTemplate("EnemyBasic", EnemyType::Basic);
        prefabs->PrefabsEnemyImmotal = enemyTemplate("EnemyImmortal", EnemyType::Immortal);
        // The popping coin: collider off, its two tweens waiting.
        auto coin = world.createDetached("Coin", true);
        coin->tag = "Coin";
        coin->addComponent<eng::BoxCollider>()->setEnabled(false);
        for (eng::Tween* t : {static_cast<eng::Tween*>(coin->addComponent<eng::TweenPosition>()),
                              static_cast<eng::Tween*>(coin->addComponent<eng::TweenAlpha>())}) {
            t->duration = 0.5f;
            t->setEnabled(false);
        }
        prefabs->Coin = std::make_shared<eng::Prefab>("Coin", std::move(coin));
        prefabs->PrefabsItemInvisible = itemTemplate("ItemInvisible", itemTypes::Invisible);
        prefabs->PrefabsChangeAllToCoin = itemTemplate("ItemChangeAllToCoin", itemTypes::ChangeAllToCoin);
        prefabs->ItemBomb = itemTemplate("ItemBomb", itemTypes::BombItem);
        prefabs->GiantItem = itemTemplate("ItemGiant", itemTypes::GiantItem);
        prefabs->GiantMushRoomItem = itemTemplate("ItemGiantMushroom", itemTypes::GiantMushroom);
        prefabs->FlipItem = itemTemplate("ItemFlip", itemTypes::FlipItem);
        prefabs->Growth = itemTemplate("ItemGrowth", itemTypes::GrowthItem);
        prefabs->Ta = itemTemplate("ItemTa", itemTypes::Ta);
        prefabs->Sung = itemTemplate("ItemSung", itemTypes::Sung);
        prefabs->Key = itemTemplate("ItemKey", itemTypes::Key);
    }

    std::shared_ptr<eng::Prefab> enemyTemplate(const std::string& name, EnemyType kind) {
        auto o = world.createDetached(name, true);
        o->tag = "Enemy";
        o->addComponent<Enemy>()->Types = kind;
        return std::make_shared<eng::Prefab>(name, std::move(o));
    }
    std::shared_ptr<eng::Prefab> itemTemplate(const std::string& name, itemTypes kind) {
        auto o = world.createDetached(name, true);
        o->addComponent<eng::BoxCollider>()->setTrigger(true);
        o->addComponent<ItemsControl>()->Types = kind;
        return std::make_shared<eng::Prefab>(name, std::move(o));
    }

    /// A block of `kind` centred at `centre`, its sprite and box `size` big, on the Ground layer.
    SpecialGround* block(GroundType kind, eng::Vec2 centre, eng::Vec2 size = {1, 1}, const std::string& name = "Block") {
        eng::GameObject* o = box(name, centre - size * 0.5f, centre + size * 0.5f);
        auto* look = o->addComponent<eng::SpriteRenderer>();
        look->sprite = eng::makeShapeSprite(name, eng::SpriteShape::Rect, eng::Color::hex(0x2E2A26), size);
        auto* g = o->addComponent<SpecialGround>();
        g->Types = kind;
        g->SpriteChange = eng::makeShapeSprite(name + "Used", eng::SpriteShape::Rect, eng::Color::hex(0xB67A22), size);
        return g;
    }

    /// A contact on `g` from `other`, at local height `y` of the block, with
    /// the other's approach speed `vy`.
    static eng::Contact touch(SpecialGround& g, eng::GameObject& other, float y, float vy = 2) {
        eng::Contact c;
        c.other = &other;
        c.pointCount = 1;
        const eng::Vec3 p = g.transform().transformPoint({0, y, 0});
        c.points[0] = {p.x, p.y};
        c.otherVelocity = {0, vy};
        return c;
    }
    /// A bottom hit from the player.
    void hit(SpecialGround& g) { g.onContactBegin(touch(g, player()->gameObject(), -0.5f * g.blockHeight())); }

    template <class T>
    size_t count() const {
        return world.findAll<T>().size();
    }
    /// Objects of the level whose ItemsControl is of `kind`.
    size_t items(itemTypes kind) const {
        size_t n = 0;
        for (ItemsControl* i : world.findAll<ItemsControl>()) n += i->Types == kind && !i->gameObject().destroying();
        return n;
    }
};

}  // namespace test
