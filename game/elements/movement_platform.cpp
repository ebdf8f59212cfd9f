/*
 * Moves an object along a list of waypoints frame by frame and can end its life by a timer or on
 * reaching the last waypoint. While Move is set, update first takes a step through travel, then
 * runs whichever lifetime counters are switched on. CurrentPos, NextPos and Daochieu carry the
 * path from frame to frame, and Lockmove holds the object still without stopping its timers. The
 * endings call handBackRiders before they destroy the object, an order that must stay. The second
 * half gives the level checker its rules and the rides the player can take.
 */
#include "game/elements/movement_platform.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "game/elements/riders.h"
#include "engine/physics/body.h"
#include "game/elements/element_rules.h"

TRAPLINE_REGISTER(MovementPlatform) {
    t.field("PosMove", &MovementPlatform::PosMove);
    t.field("NextPos", &MovementPlatform::NextPos);
    t.field("_isCloud", &MovementPlatform::_isCloud);
    t.field("Move", &MovementPlatform::Move);
    t.field("delay1TiroimoiMove", &MovementPlatform::delay1TiroimoiMove);
    t.field("NonSetparent", &MovementPlatform::NonSetparent);
    t.field("ChangeSizeCheckGround", &MovementPlatform::ChangeSizeCheckGround);
    t.field("TimeDelay", &MovementPlatform::TimeDelay);  /// seconds
    t.field("CurrentPos", &MovementPlatform::CurrentPos);
    t.field("speed", &MovementPlatform::speed);    /// units/s
    t.field("speed2", &MovementPlatform::speed2);  /// units/s
    t.field("BackWithMadspeed", &MovementPlatform::BackWithMadspeed);
    t.field("Daochieu", &MovementPlatform::Daochieu);
    t.field("Text", &MovementPlatform::Text);
    t.field("TimeAlive", &MovementPlatform::TimeAlive);  /// seconds
    t.field("AutoDestroyPlatform", &MovementPlatform::AutoDestroyPlatform);
    t.field("AutoDestroyPlatformPlus", &MovementPlatform::AutoDestroyPlatformPlus);
    t.field("delay1ti", &MovementPlatform::delay1ti);
    t.field("Lockmove", &MovementPlatform::Lockmove);
    t.field("destroy1ti", &MovementPlatform::destroy1ti);
    t.field("khongbackup", &MovementPlatform::khongbackup);
    t.field("ActiveEnemy", &MovementPlatform::ActiveEnemy);
    t.field("haveAnimator", &MovementPlatform::haveAnimator);
    t.field("Spawned", &MovementPlatform::Spawned);
    t.method("SpawnEnemy", &MovementPlatform::SpawnEnemy);
}

namespace {
const char* const kExplosion = "Bom no";
// The bomb platform's explosion plays this long before the platform goes.
constexpr float kExplosionTime = 0.5f;
constexpr float kFarEndPause = 1.0f;
constexpr float kBreakAfterArrival = 1.0f;
// The count-up platform vanishes at this lifetime.
constexpr float kCountUpEnd = 10.0f;
}  // namespace

// Spawned is set but not tested here, so a second call activates the same enemies again; a caller
// that wants it once has to look at Spawned first.
void MovementPlatform::SpawnEnemy() {
    Spawned = true;
    for (auto& e : ActiveEnemy)
        if (e) e->setActive(true);
}

// Move is tested only before the wait. Calls made during the wait each run their own timer, and
// all end by setting Move to true, so the earliest one decides the start.
eng::Routine MovementPlatform::delay1tiroimoimove() {
    if (Move) co_return;
    co_await eng::wait(TimeDelay);
    Move = true;
}

eng::Routine MovementPlatform::Delay1ti() {
    co_await eng::wait(kFarEndPause);
    Lockmove = false;
}

// Riders are handed back after the wait, not before it, because the player may step on while the
// timer runs.
eng::Routine MovementPlatform::delayDestroy(float seconds) {
    co_await eng::wait(seconds);
    // The rider stays in the level when the platform goes.
    handBackRiders(gameObject());
    world().destroy(&gameObject());
}

void MovementPlatform::showTime() {
    eng::TextMesh* text = Text.get();
    if (!text) return;
    char buf[32];
    // Rounded to one decimal, so 2.96 shows as 3.0; snprintf cuts the text to the buffer if the
    // number is very long.
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(TimeAlive));
    text->text = buf;
}

void MovementPlatform::start() {
    if (AutoDestroyPlatform || AutoDestroyPlatformPlus) showTime();
    // The platform jumps to its first waypoint wherever it was placed. With an empty first slot it
    // stays where it is.
    if (!PosMove.empty() && PosMove[0]) transform().setPosition(PosMove[0]->transform().position());
    Daochieu = false;
    // It already stands on the waypoint of the authored index, so it heads for the next: an
    // authored 0 becomes 1.
    CurrentPos += 1;
}

void MovementPlatform::update() {
    if (!Move) return;
    const float dt = time().deltaTime();
    travel(dt);
    if (AutoDestroyPlatform) countDown(dt);
    if (AutoDestroyPlatformPlus) countUp(dt);
}

// Traced with waypoints A, B, C and CurrentPos 1: it reaches B and the index goes to 2; it reaches
// C, the index stays 2 and Daochieu is set; on the next frame the index drops to 1 and it heads
// back to B. Arriving there makes the index 0, which clears Daochieu, so after A it climbs to 1
// again.
void MovementPlatform::travel(float dt) {
    const int count = static_cast<int>(PosMove.size());
    // Fewer than two waypoints give no path (the level checker reports it).
    if (count < 2 || CurrentPos < 0 || CurrentPos >= count) return;
    // An empty slot gives the platform's own position, so as a target it counts as reached on the
    // next frame instead of crashing or stopping the trip.
    auto waypoint = [&](int i) { return PosMove[i] ? PosMove[i]->transform().position() : transform().position(); };
    const eng::Vec3 here = transform().position();
    // NextPos still holds the target of the previous frame. The exact comparison relies on
    // moveTowards ending on the target itself, not merely close to it.
    if (here == NextPos) {
        if (!Daochieu) {
            if (CurrentPos < count - 1) CurrentPos += 1;
        } else if (CurrentPos > 0) {
            CurrentPos -= 1;
        }
        // The far end: these may fire on two frames running (arrival, then the
        // first step back), which repeats nothing that matters.
        if (here == waypoint(count - 1) && !khongbackup) {
            // With khongbackup this whole block is skipped, so the pause, the break and the speed
            // change do not happen either; the index stays on the last waypoint and the platform
            // rests there.
            Daochieu = true;
            // Overwrites speed itself, so every later leg, out or back, runs at speed2.
            if (BackWithMadspeed) speed = speed2;
            if (delay1ti) {
                Lockmove = true;
                startRoutine(Delay1ti());
            }
            if (destroy1ti) {
                // Keeps the platform at the far end until delayDestroy removes it; otherwise it
                // would travel back during that second.
                Lockmove = true;
                startRoutine(delayDestroy(kBreakAfterArrival));
            }
        }
    }
    // Turns the direction as soon as waypoint 0 becomes the target, before it is reached; the
    // arrival there then raises the index again.
    if (CurrentPos == 0 && Daochieu) Daochieu = false;
    // Read again each frame, even while locked, so a waypoint that moves is followed. The step is
    // speed times dt: 2 units/s over 0.02 s moves 0.04 units.
    NextPos = waypoint(CurrentPos);
    if (!Lockmove) transform().setPosition(eng::Vec3::moveTowards(here, NextPos, speed * dt));
}

void MovementPlatform::countDown(float dt) {
    TimeAlive -= dt;
    showTime();
    if (TimeAlive > 0) return;
    // Comes before the expired test on purpose: it runs on each moving frame after zero, so a
    // player who lands during the last half second is released too.
    handBackRiders(gameObject());
    if (live_.expired) return;
    // update keeps calling in until the object is gone; this flag lets the explosion and the
    // destroy timer start once.
    live_.expired = true;
    if (haveAnimator) {
        if (auto* anim = getComponent<eng::SkeletonAnimation>()) anim->setAnimation(0, kExplosion, false);
        // All colliders go, so nothing can stand on or hit the platform while it explodes. Without
        // haveAnimator they stay on for that half second.
        for (eng::Collider* c : gameObject().getComponents<eng::Collider>()) c->setEnabled(false);
        if (eng::TextMesh* text = Text.get()) text->gameObject().setActive(false);
    }
    startRoutine(delayDestroy(kExplosionTime));
}

// Counts from the authored TimeAlive, not from 0: a value of 4 leaves 6 s of movement. There is no
// explosion, so the platform is destroyed in the same frame.
void MovementPlatform::countUp(float dt) {
    TimeAlive += dt;
    showTime();
    if (TimeAlive < kCountUpEnd || live_.expired) return;
    live_.expired = true;
    handBackRiders(gameObject());
    world().destroy(&gameObject());
}

// ---------------------------------------------------------------- level data

namespace {

void checkPlatforms(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<MovementPlatform>(level, [&](const MovementPlatform& p) {
        const eng::GameObject& o = p.gameObject();
        if (p.PosMove.size() < 2) report(&o, "MovementPlatform.PosMove needs at least 2 waypoints");
        for (size_t i = 0; i < p.PosMove.size(); ++i) {
            const eng::GameObject* w = p.PosMove[i].get();
            if (!w) report(&o, "MovementPlatform.PosMove item " + std::to_string(i) + " is empty");
            else if (w->transform().isChildOf(o.transform()))
                report(&o, "MovementPlatform.PosMove item " + std::to_string(i) +
                               " moves with the platform; waypoints belong outside it");
        }
        if (!o.compareTag("MovementPlatform"))
            report(&o, "a MovementPlatform's object must be tagged \"MovementPlatform\" (the player rides only those)");
        // Written as a negated test so that NaN is reported as well as zero and negative speeds.
        if (!(p.speed > 0)) report(&o, "MovementPlatform.speed must be above 0");
        if (p.BackWithMadspeed && !(p.speed2 > 0)) report(&o, "MovementPlatform.speed2 must be above 0 with BackWithMadspeed");
        if (p.AutoDestroyPlatform && !(p.TimeAlive > 0)) report(&o, "MovementPlatform.TimeAlive must be above 0 for a countdown");
        if (!o.getComponent<eng::Body>())
            report(&o, "a MovementPlatform needs a kinematic Body (tripwires only see pieces that move as bodies)");
        if (p.haveAnimator) {
            element_rules::needAnimation(o, kExplosion, "a MovementPlatform with haveAnimator", report);
            if (!o.getComponent<eng::Collider>()) report(&o, "a MovementPlatform with haveAnimator needs a collider");
        }
    });
}

// Standing on a platform at one waypoint carries the player to the next, and back unless it stays.
void platformRides(const eng::GameObject& level, std::vector<level_check::Ride>& out) {
    level_check::eachComponent<MovementPlatform>(level, [&](const MovementPlatform& p) {
        const eng::GameObject& o = p.gameObject();
        if (!o.activeSelf() || p.PosMove.size() < 2) return;
        const eng::Vec3 at = o.transform().position();
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) {
            eng::Vec2 min, max;
            // Triggers cannot be stood on, so they give no ride, and neither does a collider for
            // which templateBox finds no box.
            if (c->isTrigger() || !level_check::templateBox(*c, min, max)) continue;
            for (size_t i = 0; i + 1 < p.PosMove.size(); ++i) {
                if (!p.PosMove[i] || !p.PosMove[i + 1]) continue;
                // The box is measured where the platform is placed, so it is shifted by waypoint
                // minus placement: placed at x 2 with a box from 1 to 3, a waypoint at x 5 shifts
                // it by 3, to 4 to 6.
                const eng::Vec2 a = (p.PosMove[i]->transform().position() - at).xy();
                const eng::Vec2 b = (p.PosMove[i + 1]->transform().position() - at).xy();
                out.push_back({min + a, max + a, min + b, max + b});
                // The way back is a ride of its own, with start and end swapped; a one-way
                // platform has none.
                if (!p.khongbackup) out.push_back({min + b, max + b, min + a, max + a});
            }
        }
    });
}

// Registration happens as a side effect of initialising this constant. The && means the rides are
// added only if addRule returned true.
const bool registered = level_check::addRule("MovementPlatform", &checkPlatforms) &&
                        level_check::addRides("MovementPlatform", &platformRides);

}  // namespace
