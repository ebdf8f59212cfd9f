/*
 * Applies a pipe's effect to the player, chosen by Type, through two separate entrances.
 * CheckPipeLogic is called from outside with the player and loses, launches, wins or shows an
 * object at once. onContactBegin serves the swinging kind alone and plays the rotation tween that
 * start looked up, with actived as the latch. The checks at the end hold level data to the same
 * kinds and tell the level checker where a win can happen.
 */
#include "game/elements/pipe_control.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/core/player_control.h"
#include "game/core/level_rules.h"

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
    // TweenRot is not a registered field, so it is filled here. Without a TweenRotation it stays
    // empty, and a touch then only sets actived.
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
        // An unknown value, such as the 0 of a Type never set, also ends here and does nothing.
        default: break;  // a swinging pipe does nothing on down
    }
}

void PipeControl::onContactBegin(const eng::Contact& c) {
    // actived is level data too: a pipe authored with it true never swings.
    if (Type != PipeTypes::Xoayngang || actived || c.otherTag() != "Player") return;
    actived = true;
    if (eng::TweenRotation* tween = TweenRot.get()) tween->playForward();
}

// ---------------------------------------------------------------- level data

namespace {

void checkPipes(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<PipeControl>(level, [&](const PipeControl& p) {
        const eng::GameObject& o = p.gameObject();
        const int kind = static_cast<int>(p.Type);
        if (kind < 1 || kind > 5) {
            report(&o, "PipeControl.Type " + std::to_string(kind) +
                           " is not a pipe kind (1 hell, 2 push, 3 win, 4 trap, 5 swinging)");
            // The checks below compare against known kinds, so a bad number gets this one report
            // and no misleading extra ones.
            return;
        }
        if (p.Type == PipeTypes::ShowTrapPipe && !p.Trap) report(&o, "PipeControl.Trap must be set on a ShowTrapPipe");
        if (p.Type == PipeTypes::Xoayngang && !o.getComponent<eng::TweenRotation>())
            report(&o, "a Xoayngang pipe needs a TweenRotation (its swing)");
        // The swinging kind is exempt from the tag because it reacts to contact and not to the
        // down button.
        if (p.Type != PipeTypes::Xoayngang && !o.compareTag("Pipe"))
            report(&o, "a pipe is tagged \"Pipe\", or standing on it never selects it for the down button");
    });
}

// Only the kinds that throw or swing are passed to addUnmodelled; the lose, win and trap kinds are
// left out.
bool launches(const eng::GameObject& o) {
    const auto* p = o.getComponent<PipeControl>();
    return p && (p->Type == PipeTypes::PushPipe || p->Type == PipeTypes::Xoayngang);
}

// A win pipe wins where the player stands on its top and presses down.
void winPipes(const eng::GameObject& level, std::vector<level_check::Finish>& out) {
    level_check::eachComponent<PipeControl>(level, [&](const PipeControl& p) {
        if (p.Type != PipeTypes::WinPipe || !p.gameObject().activeSelf()) return;
        for (const eng::Collider* c : p.gameObject().getComponents<eng::Collider>()) {
            eng::Vec2 min, max;
            if (!c->isTrigger() && level_check::templateBox(*c, min, max))
                out.push_back({{min.x, max.y}, {max.x, max.y + 0.1f}, &p.gameObject()});
        }
    });
}

// Each && runs the next registration only if the one before it returned true, so the order
// matters.
const bool registered = level_check::addRule("PipeControl", &checkPipes) &&
                        level_check::addUnmodelled("PipeControl", &launches) &&
                        level_check::addFinishes("PipeControl", &winPipes);

}  // namespace
