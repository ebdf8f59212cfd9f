/*
 * A one-way switch: the player's first contact plays the press tween and deactivates the linked
 * ground, and Interactivetrue activates that ground again. Both share canInteractive, which blocks
 * further presses once it is true.
 */
#include "game/elements/congtac.h"

#include "engine/core/game_object.h"
#include "engine/physics/contact.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(Congtac) {
    t.field("HiddenNeedGround", &Congtac::HiddenNeedGround);
    t.field("canInteractive", &Congtac::canInteractive);
    t.method("Interactivetrue", &Congtac::Interactivetrue);
}

void Congtac::start() { tween = getComponent<eng::TweenPosition>(); }

void Congtac::onContactBegin(const eng::Contact& c) {
    // Despite its name, the flag means used: true makes the switch ignore contacts.
    if (canInteractive || c.otherTag() != "Player") return;
    canInteractive = true;
    if (eng::TweenPosition* t = tween.get()) t->playForward();
    if (HiddenNeedGround) HiddenNeedGround->setActive(false);
}

void Congtac::Interactivetrue() {
    // The flag stays set, so the ground brought back cannot be removed by touching the switch
    // again.
    canInteractive = true;
    if (HiddenNeedGround) HiddenNeedGround->setActive(true);
}

// ---------------------------------------------------------------- level data

namespace {

void checkSwitches(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<Congtac>(level, [&](const Congtac& s) {
        element_rules::needPositionTween(s.gameObject(), "a Congtac", report);
        if (!s.HiddenNeedGround) report(&s.gameObject(), "Congtac.HiddenNeedGround must be set (the ground the switch removes)");
    });
}

const bool registered = level_check::addRule("Congtac", &checkSwitches);

}  // namespace
