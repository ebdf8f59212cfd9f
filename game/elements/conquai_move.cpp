/*
 * Moves the object from waypoint to waypoint at constant speed, going back to the first after the
 * last. start places it on waypoint 0 and advances the index, then update keeps NextPos in step
 * with the chosen waypoint and takes one step toward it per frame.
 */
#include "game/elements/conquai_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/level_rules.h"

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
    // Exact equality relies on moveTowards ending on the target itself, not near it. With three
    // waypoints the index runs 1, 2, 0, 1.
    if (here == NextPos) CurrentPos = CurrentPos >= count - 1 ? 0 : CurrentPos + 1;
    // start also advances an authored index: with three waypoints, 2 becomes 3 and is brought back
    // to 0 here before it is used.
    if (CurrentPos < 0 || CurrentPos >= count) CurrentPos = 0;
    // Read every frame, so a moving waypoint is followed. An empty item leaves NextPos at the
    // point just reached, and the next frame moves on to the following index.
    if (PosMove[CurrentPos]) NextPos = PosMove[CurrentPos]->transform().position();
    transform().setPosition(eng::Vec3::moveTowards(here, NextPos, speed * time().deltaTime()));
}

// ---------------------------------------------------------------- level data

namespace {

void checkLoops(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<ConquaiMove>(level, [&](const ConquaiMove& m) {
        const eng::GameObject& o = m.gameObject();
        if (m.PosMove.size() < 2) report(&o, "ConquaiMove.PosMove needs at least 2 waypoints");
        for (size_t i = 0; i < m.PosMove.size(); ++i)
            if (!m.PosMove[i]) report(&o, "ConquaiMove.PosMove item " + std::to_string(i) + " is empty");
            else if (m.PosMove[i]->transform().isChildOf(o.transform()))
                report(&o, "ConquaiMove.PosMove item " + std::to_string(i) + " moves with it; waypoints belong outside it");
        if (m.Moved && !(m.speed > 0)) report(&o, "ConquaiMove.speed must be above 0");
    });
}

bool loops(const eng::GameObject& o) { return o.getComponent<ConquaiMove>() != nullptr; }

const bool registered = level_check::addRule("ConquaiMove", &checkLoops) && level_check::addUnmodelled("ConquaiMove", &loops);

}  // namespace
