#include "game/elements/pipe_control.h"

#include "engine/physics/contact.h"
#include "game/core/player_control.h"

TRAPLINE_REGISTER(PipeControl) {
    t.field("Type", &PipeControl::Type);
    t.field("NextPos", &PipeControl::NextPos);
    t.field("Force", &PipeControl::Force);
    t.field("Dir", &PipeControl::Dir);
    t.field("Trap", &PipeControl::Trap);
    t.field("newPos", &PipeControl::newPos);
    t.field("actived", &PipeControl::actived);
}

void PipeControl::start() {
    if (auto* tween = getComponent<eng::TweenRotation>()) TweenRot = tween;
}

void PipeControl::CheckPipeLogic(PlayerControl& player) {
    switch (Type) {
        case PipeTypes::WelcomeToHell: player.Lose(); break;
        case PipeTypes::PushPipe: player.Push(Dir, Force); break;
        case PipeTypes::WinPipe: player.Win(); break;
        case PipeTypes::ShowTrapPipe:
            if (Trap) Trap->setActive(true);
            break;
        default: break;  // a swinging pipe does nothing on down
    }
}

void PipeControl::onContactBegin(const eng::Contact& c) {
    if (Type != PipeTypes::Xoayngang || actived || c.otherTag() != "Player") return;
    actived = true;
    if (eng::TweenRotation* tween = TweenRot.get()) tween->playForward();
}
