// Pickups: items that change the player or the level, and are gone.
#include "engine/physics/contact.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/elements/item_kinds.h"
#include "game/elements/items_control.h"
#include "game/enemies/enemy.h"

namespace {
const char* const kEnemyTag = "Enemy";

// Looked up anew at each use and possibly null, so callers test it before touching the player.
PlayerControl* player() { return Control::CurrentPlayer.get(); }

Map* currentMap() {
    GameplayControl* g = GameplayControl::_instance.get();
    return g ? g->CurrentMap.get() : nullptr;
}
}  // namespace

namespace item_kinds {

// The item is used up even when there is no current player; the other trigger pickups here follow
// the same pattern.
void takeInvisible(ItemsControl& item) {
    if (PlayerControl* p = player()) p->PlayerInvisible();
    item.taken();
}

void takeChangeAllToCoin(ItemsControl& item) {
    if (Map* m = currentMap()) m->ChangeAllGround();
    item.taken();
}

void takeBomb(ItemsControl& item) {
    if (PlayerControl* p = player()) p->Lose();
    item.taken();
}

void takeFlip(ItemsControl& item) {
    if (PlayerControl* p = player()) {
        // Negating makes the effect its own inverse: 1 becomes -1, and a second flip item brings
        // back 1. Both movement flags are cleared so that a direction held before the swap does
        // not carry on after it.
        p->FlipCheck = -p->FlipCheck;  // left and right swap
        p->MoveLeft = false;
        p->MoveRight = false;
    }
    item.taken();
}

void takeSung(ItemsControl& item) {
    if (PlayerControl* p = player()) {
        // The count is reset before Bansung is called, so that call already sees zero.
        p->SLDandaban = 0;  // a fresh count of shots
        p->Bansung();
    }
    item.taken();
}

void takeKey(ItemsControl& item) {
    if (Map* m = currentMap()) m->ShowHideGroupObject(item.keyShowScale);
    item.taken();
}

void takeBuffHP(ItemsControl& item) {
    if (PlayerControl* p = player()) p->ReduceHP(1);  // one hit point more
    item.taken();
}

// The tag alone decides whether the item is used up; a missing component only skips the growth.
// Objects with other tags leave the item in place.
void touchGiant(ItemsControl& item, const eng::Contact& c) {
    if (!c.other) return;
    if (c.other->tag == item.Player) {
        if (auto* p = c.other->getComponent<PlayerControl>()) p->Giant();
        item.taken();
    } else if (c.other->tag == kEnemyTag) {
        if (auto* e = c.other->getComponent<Enemy>()) e->Giant();
        item.taken();
    }
}

// Unlike touchGiant, an enemy neither grows nor uses up the item.
void touchGrowth(ItemsControl& item, const eng::Contact& c) {
    if (!c.other || c.other->tag != item.Player) return;
    if (auto* p = c.other->getComponent<PlayerControl>()) p->Growth(item.GrowthScale);
    item.taken();
}

}  // namespace item_kinds
