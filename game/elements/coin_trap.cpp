#include "game/elements/coin_trap.h"

#include "engine/physics/contact.h"
#include "engine/render/sprite_renderer.h"

TRAPLINE_REGISTER(CoinTrap) { t.field("SpriteGai", &CoinTrap::SpriteGai); }

void CoinTrap::onContactBegin(const eng::Contact& c) {
    if (c.otherTag() != "Player") return;
    if (auto* renderer = getComponent<eng::SpriteRenderer>()) renderer->sprite = SpriteGai;
}
