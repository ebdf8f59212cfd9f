/*
 * Runs a one-time out-and-back move: the trigger sets Seeked and starts a routine, which plays the
 * object's own position tween forward and later in reverse. The tween is fetched in start, so that
 * must have run before the routine needs it; a missing tween leaves only the waits.
 */
#include "game/elements/hideand_seek_ground.h"

#include "engine/physics/collider.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(HideandSeekGround) {
    t.field("Seeked", &HideandSeekGround::Seeked);
    t.field("Time", &HideandSeekGround::Time);  /// seconds
}

namespace {
constexpr float kWaitBeforeHiding = 1.0f;
}  // namespace

void HideandSeekGround::start() { tweenPos = getComponent<eng::TweenPosition>(); }

void HideandSeekGround::onTriggerBegin(eng::Collider& other) {
    if (Seeked || !other.gameObject().compareTag("Player")) return;
    // Set before the routine starts, so entering again during the first wait cannot start a second
    // one.
    Seeked = true;
    startRoutine(Active());
}

eng::Routine HideandSeekGround::Active() {
    co_await eng::wait(kWaitBeforeHiding);
    if (eng::TweenPosition* t = tweenPos.get()) t->playForward();
    // Time runs from the start of the outward move, not its end. With Time = 2 the piece leaves 1
    // second after the touch and turns back at 3 seconds.
    co_await eng::wait(Time);
    if (eng::TweenPosition* t = tweenPos.get()) t->playReverse();
}

// ---------------------------------------------------------------- level data

namespace {

void checkHideandSeek(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<HideandSeekGround>(level, [&](const HideandSeekGround& g) {
        element_rules::needPositionTween(g.gameObject(), "a HideandSeekGround", report);
        bool trigger = false;
        for (const eng::Collider* c : g.gameObject().getComponents<eng::Collider>()) trigger = trigger || c->isTrigger();
        if (!trigger) report(&g.gameObject(), "a HideandSeekGround needs a trigger collider (where the player sets it off)");
    });
}

bool hides(const eng::GameObject& o) { return o.getComponent<HideandSeekGround>() != nullptr; }

const bool registered = level_check::addRule("HideandSeekGround", &checkHideandSeek) &&
                        level_check::addUnmodelled("HideandSeekGround", &hides);

}  // namespace
