#include "game/elements/congtac.h"

#include "engine/core/game_object.h"
#include "engine/physics/contact.h"

TRAPLINE_REGISTER(Congtac) {
    t.field("HiddenNeedGround", &Congtac::HiddenNeedGround);
    t.field("canInteractive", &Congtac::canInteractive);
    t.method("Interactivetrue", &Congtac::Interactivetrue);
}

void Congtac::start() { tween = getComponent<eng::TweenPosition>(); }

void Congtac::onContactBegin(const eng::Contact& c) {
    if (canInteractive || c.otherTag() != "Player") return;
    canInteractive = true;
    if (eng::TweenPosition* t = tween.get()) t->playForward();
    if (HiddenNeedGround) HiddenNeedGround->setActive(false);
}

void Congtac::Interactivetrue() {
    canInteractive = true;
    if (HiddenNeedGround) HiddenNeedGround->setActive(true);
}
