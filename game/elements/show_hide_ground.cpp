/*
 * Makes a ground vanish in one of two ways. Enabling it starts a routine that waits, activates the
 * next grounds, waits again and deactivates this one; a next ground with this component then
 * starts its own routine through onEnable, which carries the chain on. If
 * CoundownTimeWhenTriggerPlayer is set, a player contact stops that routine and update counts
 * TimeAlive down instead. Leaving refills the count but does not restart the routine.
 */
#include "game/elements/show_hide_ground.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(ShowHideGround) {
    t.field("NextGround", &ShowHideGround::NextGround);
    t.field("NextGround2", &ShowHideGround::NextGround2);
    t.field("TimeShowHide", &ShowHideGround::TimeShowHide);  /// seconds
    t.field("TimeAlive", &ShowHideGround::TimeAlive);        /// seconds
    t.field("InitTimeAlive", &ShowHideGround::InitTimeAlive);  /// seconds
    t.field("TimeToHide", &ShowHideGround::TimeToHide);      /// seconds
    t.field("triggerWithPlayer", &ShowHideGround::triggerWithPlayer);
    t.field("CoundownTimeWhenTriggerPlayer", &ShowHideGround::CoundownTimeWhenTriggerPlayer);
}

namespace {
// Standing time left when the next ground shows, and when this one vanishes.
constexpr float kShowNextAt = 0.6f;
constexpr float kHideAt = 0.2f;
}  // namespace

// Any TimeAlive loaded from level data is overwritten here, so InitTimeAlive alone sets the
// allowance.
void ShowHideGround::start() { TimeAlive = InitTimeAlive; }

void ShowHideGround::onEnable() { startRoutine(CoundownShowHideGround()); }

eng::Routine ShowHideGround::CoundownShowHideGround() {
    co_await eng::wait(TimeShowHide);
    if (NextGround) NextGround->setActive(true);
    if (NextGround2) NextGround2->setActive(true);
    // With TimeShowHide 2 and TimeToHide 1, the next grounds appear at 2 s and this one goes at 3
    // s, so they overlap for 1 s.
    co_await eng::wait(TimeToHide);
    gameObject().setActive(false);
}

void ShowHideGround::update() {
    if (!triggerWithPlayer) return;
    TimeAlive -= time().deltaTime();
    // With InitTimeAlive at 1, the next ground shows after about 0.4 s of standing and this one
    // goes after about 0.8 s. The activation repeats each frame until then.
    if (TimeAlive <= kShowNextAt && NextGround) NextGround->setActive(true);
    if (TimeAlive <= kHideAt) gameObject().setActive(false);
}

void ShowHideGround::onContactBegin(const eng::Contact& c) {
    if (!CoundownTimeWhenTriggerPlayer || c.otherTag() != "Player") return;
    // If the first wait is already over, the next grounds are showing and stopping the routine
    // cancels only the hiding.
    stopAllRoutines();  // the timed chain halts
    triggerWithPlayer = true;
}

void ShowHideGround::onContactEnd(const eng::Contact& c) {
    if (c.otherTag() != "Player") return;
    triggerWithPlayer = false;
    TimeAlive = InitTimeAlive;
}

// ---------------------------------------------------------------- level data

namespace {

void checkShowHide(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<ShowHideGround>(level, [&](const ShowHideGround& g) {
        const eng::GameObject& o = g.gameObject();
        if (g.NextGround.get() == &o || g.NextGround2.get() == &o)
            report(&o, "a ShowHideGround's next ground is itself");
        // Exactly 0.2 is reported too, because update hides the ground at or below kHideAt, which
        // would be on the first counted frame. The negated comparison also catches NaN.
        if (g.CoundownTimeWhenTriggerPlayer && !(g.InitTimeAlive > kHideAt))
            report(&o, "ShowHideGround.InitTimeAlive must be above 0.2 (it vanishes at 0.2 left of its standing time)");
    });
}

// Grounds that appear in turn are hidden in the built level.
bool appears(const eng::GameObject& o) { return o.getComponent<ShowHideGround>() != nullptr; }

const bool registered = level_check::addRule("ShowHideGround", &checkShowHide) &&
                        level_check::addUnmodelled("ShowHideGround", &appears);

}  // namespace
