#include "game/elements/conquai_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

TRAPLINE_REGISTER(ConquaiMove) {
    t.field("PosMove", &ConquaiMove::PosMove);
    t.field("NextPos", &ConquaiMove::NextPos);
    t.field("Moved", &ConquaiMove::Moved);
    t.field("CurrentPos", &ConquaiMove::CurrentPos);
    t.field("speed", &ConquaiMove::speed);  /// units/s
}

void ConquaiMove::start() {
    if (!PosMove.empty() && PosMove[0]) transform().setPosition(PosMove[0]->transform().position());
    CurrentPos += 1;
}

void ConquaiMove::update() {
    const int count = static_cast<int>(PosMove.size());
    // Fewer than two waypoints make no loop (the level checker reports it).
    if (!Moved || count < 2) return;
    const eng::Vec3 here = transform().position();
    if (here == NextPos) CurrentPos = CurrentPos >= count - 1 ? 0 : CurrentPos + 1;
    if (CurrentPos < 0 || CurrentPos >= count) CurrentPos = 0;
    if (PosMove[CurrentPos]) NextPos = PosMove[CurrentPos]->transform().position();
    transform().setPosition(eng::Vec3::moveTowards(here, NextPos, speed * time().deltaTime()));
}
