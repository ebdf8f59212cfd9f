/*
 * Moves a kinematic body back and forth at constant speed. Start settles the travel time, length
 * and speed, then launches coroMove, which loops for good and awaits stroke for each direction
 * with a pause after it. Strokes advance in fixed physics steps, while the pauses are timed waits.
 * The checker rule makes sure that the target lies on the axis along which the strokes run.
 */
#include "game/elements/di_chuyen.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(DiChuyen) {
    t.field("target", &DiChuyen::target);
    t.field("mover", &DiChuyen::mover);
    t.field("amount", &DiChuyen::amount);
    t.field("time", &DiChuyen::time);    /// seconds
    t.field("delay", &DiChuyen::delay);  /// seconds
    t.field("speed", &DiChuyen::speed);  /// units/s
    t.field("random", &DiChuyen::random);
}

namespace {
constexpr float kTimeMin = 1.1f, kTimeMax = 2.3f;
constexpr float kDelayMin = 0.5f, kDelayMax = 1.3f;
}  // namespace

// The order matters: time must be drawn before speed is derived from it. A distance of 3 with a
// time of 1.5 gives a speed of 2. Without a target the authored amount is kept.
void DiChuyen::start() {
    if (random) {
        time = world().random().range(kTimeMin, kTimeMax);
        delay = world().random().range(kDelayMin, kDelayMax);
    }
    if (target) amount = eng::Vec3::distance(transform().position(), target->transform().position());
    // A travel time of 0 is bad data (the checker reports it): the piston then stays put.
    speed = time > 0 ? amount / time : 0;
    stopAllRoutines();
    startRoutine(coroMove());
}

// The last step is not shortened: with amount 0.1 and steps of 0.04 the body moves three times,
// 0.12 in all. Both directions round up alike, so the way back cancels the way out. The wait
// before the loop also lets the frame go on when speed is 0, since coroMove would otherwise spin
// if delay were 0 too.
eng::Routine DiChuyen::stroke(eng::Vec2 along) {
    float travelled = 0;
    co_await eng::nextFixedStep();
    while (travelled < amount && speed > 0) {
        const float step = speed * Component::time().fixedDeltaTime();
        if (eng::Body* b = mover.get()) b->movePosition(b->position() + along * step);
        travelled += step;
        co_await eng::nextFixedStep();
    }
}

eng::Routine DiChuyen::coroMove() {
    if (eng::Body* b = mover.get()) b->transform().setLocalPosition({0, 0, 0});
    for (;;) {
        // Read once per round trip, so the way back runs along the same line as the way out even
        // if the piston is turned in between.
        const eng::Vec2 up = transform().up();
        co_await stroke(up * -1.0f);  // out, toward target
        co_await eng::wait(delay);
        co_await stroke(up);  // back
        co_await eng::wait(delay);
    }
}

// ---------------------------------------------------------------- level data

namespace {

void checkPistons(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<DiChuyen>(level, [&](const DiChuyen& d) {
        const eng::GameObject& o = d.gameObject();
        if (!d.target) report(&o, "DiChuyen.target must be set (the far end of the stroke)");
        const eng::Body* mover = d.mover.get();
        if (!mover) report(&o, "DiChuyen.mover must be set (the body that moves)");
        else if (mover->bodyType() != eng::BodyType::Kinematic || !mover->gameObject().transform().isChildOf(o.transform()))
            report(&o, "DiChuyen.mover must be a kinematic Body on a child of the piston");
        // Written as a negation so that NaN is reported too. Random pistons are exempt because
        // start replaces their time.
        if (!d.random && !(d.time > 0)) report(&o, "DiChuyen.time must be above 0 (or random set)");
        if (d.target && d.mover) {
            // The stroke runs down the piston's own axis: the target lies that way.
            const eng::Vec3 local = o.transform().inverseTransformPoint(d.target->transform().position());
            if (!(local.y < 0) || std::fabs(local.x) > 1e-3f)
                report(&o, "DiChuyen.target must lie straight below the piston in its own frame (the stroke runs down its axis)");
        }
    });
}

bool strokes(const eng::GameObject& o) { return o.getComponent<DiChuyen>() != nullptr; }

const bool registered = level_check::addRule("DiChuyen", &checkPistons) && level_check::addUnmodelled("DiChuyen", &strokes);

}  // namespace
