/*
 * Swaps the object's sprite for the spiked one when the player touches it. Killing is left to the
 * tag, so the level rule checks the tag along with the sprite and its renderer.
 */
#include "game/elements/coin_trap.h"

#include "engine/physics/contact.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(CoinTrap) { t.field("SpriteGai", &CoinTrap::SpriteGai); }

void CoinTrap::onContactBegin(const eng::Contact& c) {
    if (c.otherTag() != "Player") return;
    // Nothing restores the old sprite here, so later touches just assign the same one again.
    if (auto* renderer = getComponent<eng::SpriteRenderer>()) renderer->sprite = SpriteGai;
}

// ---------------------------------------------------------------- level data

namespace {

void checkCoinTraps(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<CoinTrap>(level, [&](const CoinTrap& t) {
        const eng::GameObject& o = t.gameObject();
        if (!t.SpriteGai) report(&o, "CoinTrap.SpriteGai must be set (the spiked look)");
        if (!o.getComponent<eng::SpriteRenderer>()) report(&o, "a CoinTrap needs a SpriteRenderer");
        // This looks for the word anywhere in the tag, so "CoinTrap" passes as well.
        if (o.tag.find("Trap") == std::string::npos) report(&o, "a CoinTrap is tagged \"Trap\", or its spikes do not kill");
    });
}

const bool registered = level_check::addRule("CoinTrap", &checkCoinTraps);

}  // namespace
