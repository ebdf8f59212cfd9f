#include "game/elements/pipe_control.h"

#include "game/core/player_control.h"

TRAPLINE_REGISTER(PipeControl) {
    t.field("Type", &PipeControl::Type);
    t.field("Force", &PipeControl::Force);
    t.field("Dir", &PipeControl::Dir);
    t.field("Trap", &PipeControl::Trap);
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
