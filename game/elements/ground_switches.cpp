// Switches and passable grounds: the switch block's tweens, the swap of the
// level's two ground groups, the ground that splits apart and the wall that
// fades while the player is inside it.
#include <vector>

#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/special_ground.h"

namespace {

Map* currentMap() {
    GameplayControl* g = GameplayControl::_instance.get();
    return g ? g->CurrentMap.get() : nullptr;
}

SpecialGround::SpritePtr firstLook(const std::vector<eng::Ref<eng::GameObject>>& group) {
    eng::GameObject* o = group.empty() ? nullptr : group.front().get();
    auto* r = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
    return r ? r->sprite : nullptr;
}

// Passable groups are triggers with the passable look.
void setGroup(const std::vector<eng::Ref<eng::GameObject>>& group, bool passable, const SpecialGround::SpritePtr& look) {
    for (const auto& ref : group) {
        eng::GameObject* o = ref.get();
        if (!o) continue;
        if (auto* c = o->getComponent<eng::Collider>()) c->setTrigger(passable);
        if (auto* r = o->getComponent<eng::SpriteRenderer>(); r && look) r->sprite = look;
    }
}

}  // namespace

namespace ground_kinds {

bool hitSwitch(SpecialGround& g) {
    for (const auto& ref : g.ObjSwitch)
        if (eng::TweenPosition* t = ref.get()) t->playForward();
    g.breakBlock();
    return true;
}

void takeGroupLooks(SpecialGround& g) {
    Map* m = currentMap();
    if (!m) return;
    g.SpriteDat1 = firstLook(m->AllGroundInlevel);
    g.SpriteDat2 = firstLook(m->AllGround2InLevel);
}

bool hitSwitchGroup(SpecialGround& g) {
    Map* m = currentMap();
    if (!m) return true;
    // Every switch block of the level counts on the one shared counter.
    m->MaxBullet += 1;
    const bool even = m->MaxBullet % 2 == 0;
    setGroup(m->AllGroundInlevel, even, even ? g.SpriteChange : g.SpriteDat1);
    setGroup(m->AllGround2InLevel, !even, even ? g.SpriteDat2 : g.SpriteChange);
    return true;
}

void splitApart(SpecialGround& g) {
    // A split block reacts to nothing more (its events still arrive while disabled).
    if (!g.enabled()) return;
    eng::Transform& t = g.transform();
    for (int i = 0; i < t.childCount(); ++i) t.child(i).gameObject().setActive(true);
    std::vector<eng::TweenPosition*> pieces;
    g.gameObject().getComponentsInChildren<eng::TweenPosition>(pieces);
    for (eng::TweenPosition* piece : pieces) {
        piece->gameObject().setActive(true);
        piece->playForward();
    }
    if (auto* r = g.getComponent<eng::SpriteRenderer>()) r->setEnabled(false);
    if (auto* c = g.getComponent<eng::Collider>()) c->setEnabled(false);
    g.setEnabled(false);
}

void fade(SpecialGround& g, float alpha) {
    const eng::Color white{1, 1, 1, alpha};
    if (auto* r = g.getComponent<eng::SpriteRenderer>()) r->color = white;
    for (const auto& ref : g.GroupfallingBrick) {
        eng::GameObject* o = ref.get();
        if (auto* r = o ? o->getComponent<eng::SpriteRenderer>() : nullptr) r->color = white;
    }
}

}  // namespace ground_kinds
