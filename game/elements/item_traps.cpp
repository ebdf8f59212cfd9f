// Traps and triggers: items that fall, move or show something when the player
// walks into them; most stay in the level.
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/elements/item_kinds.h"
#include "game/elements/items_control.h"
#include "game/shell/sound.h"

namespace {
// The Ta item lingers (hidden) until its block has armed.
constexpr float kTaLifetime = 1.1f;

// Accepts null, so the reactions below can pass a getComponent result straight in.
void disable(eng::Component* c) {
    if (c) c->setEnabled(false);
}
}  // namespace

namespace item_kinds {

void springFalling(ItemsControl& item) {
    disable(item.getComponent<eng::BoxCollider>());
    // Without DelayFalling the wait is 0. delayFalling then frees the body to drop and starts
    // DelayChangeTag: with TimeDelayfalling 0.5 the item is let go at 0.5 s and becomes a "Trap"
    // at about 0.6 s.
    item.startRoutine(item.delayFalling(item.DelayFalling ? item.TimeDelayfalling : 0.0f));
}

void springInvisibleTrap(ItemsControl& item) {
    // The hidden trap shows (again, on every later overlap).
    if (item.transform().childCount() > 0) item.transform().child(0).gameObject().setActive(true);
}

// The body turns Dynamic at once and the "Trap" tag follows 0.1 s later. An item without a Body
// still gets the tag.
void springChuy(ItemsControl& item) {
    if (auto* body = item.getComponent<eng::Body>()) body->setBodyType(eng::BodyType::Dynamic);
    disable(item.getComponent<eng::Collider>());
    item.startRoutine(item.DelayChangeTag());
}

void springHideandSeek(ItemsControl& item) {
    if (eng::GameObject* next = item.NextObject.get()) next->setActive(true);
    item.gameObject().setActive(false);
}

void springMovingtrap(ItemsControl& item) {
    disable(item.getComponent<eng::BoxCollider>());
    if (auto* tween = item.getComponent<eng::TweenPosition>()) tween->playForward();
    item.startRoutine(item.DelayChangeTag());
}

void springWinflag(ItemsControl& item) {
    // The flag runs away.
    if (eng::GameObject* flag = item.NextObject.get())
        for (eng::TweenPosition* t : flag->getComponents<eng::TweenPosition>()) t->playForward();
    disable(item.getComponent<eng::Collider>());
}

void springActiveEnemy(ItemsControl& item) {
    // Empty refs in the list are skipped; an empty list leaves only the item itself to be hidden.
    for (const auto& ref : item.objActive)
        if (eng::GameObject* o = ref.get()) o->setActive(true);
    item.gameObject().setActive(false);
}

// The hidden block shows at once, delayCuccut arms it at 1.0 s and the item is destroyed at 1.1 s.
// The routine is started on this item, so the item must outlive it; that is why only its sprite
// and collider are switched off here. Keep kTaLifetime above the delay in delayCuccut.
void springTa(ItemsControl& item) {
    GameplayControl* g = GameplayControl::_instance.get();
    Map* m = g ? g->CurrentMap.get() : nullptr;
    if (eng::GameObject* hidden = m ? m->ActiveObj.get() : nullptr) hidden->setActive(true);
    item.startRoutine(item.delayCuccut());
    if (Sound* s = Sound::_instance.get()) s->PlaySoundTakeItem();
    disable(item.getComponent<eng::SpriteRenderer>());
    disable(item.getComponent<eng::Collider>());
    item.world().destroy(&item.gameObject(), kTaLifetime);
}

}  // namespace item_kinds
