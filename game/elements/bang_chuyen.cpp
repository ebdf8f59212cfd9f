/*
 * Drags whatever rests on the body sideways while the body itself ends each physics step where it
 * began. onCreate fetches the body and picks the animation, and fixedUpdate turns direction,
 * selfDirection and speed into a displacement that it undoes within the same step. The level rule
 * checks the body type, the animation states and the factors this motion depends on.
 */
#include "game/elements/bang_chuyen.h"

#include "engine/anim/sprite_animator.h"
#include "engine/core/time.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(BangChuyen) {
    t.field("direction", &BangChuyen::direction);
    t.field("selfDirection", &BangChuyen::selfDirection);
    t.field("speed", &BangChuyen::speed);  /// units/s
}

void BangChuyen::onCreate() {
    rigid2D = getComponent<eng::Body>();
    // "Xuoi" carries toward +x, "Nguoc" toward -x; chosen once.
    if (auto* animator = getComponent<eng::SpriteAnimator>()) animator->play(direction < 0 ? "Xuoi" : "Nguoc");
}

void BangChuyen::fixedUpdate() {
    eng::Body* body = rigid2D.get();
    if (!body) return;
    // Jump ahead, then move back during the step: the belt stays put while its
    // surface runs the other way.
    const eng::Vec2 p = body->position();
    // With a step of 0.02 s, speed 2 and both direction factors 1, shift is 0.04: the body jumps
    // 0.04 right and sweeps back left at 2 units/s.
    const float shift = time().fixedDeltaTime() * speed * static_cast<float>(direction * selfDirection);
    // The position is read before this jump because it is also the target of the return; read
    // afterwards, the belt would creep along by shift every step.
    body->setPosition({p.x + shift, p.y});
    body->movePosition(p);
}

// ---------------------------------------------------------------- level data

namespace {

void checkBelts(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<BangChuyen>(level, [&](const BangChuyen& b) {
        const eng::GameObject& o = b.gameObject();
        const auto* body = o.getComponent<eng::Body>();
        if (!body || body->bodyType() != eng::BodyType::Kinematic) report(&o, "a BangChuyen needs a kinematic Body");
        const auto* animator = o.getComponent<eng::SpriteAnimator>();
        for (const char* state : {"Xuoi", "Nguoc"}) {
            bool found = false;
            if (animator)
                for (const auto& s : animator->states) found = found || s.name == state;
            if (!found) report(&o, std::string("a BangChuyen needs a SpriteAnimator with the state \"") + state + "\"");
        }
        if (b.direction == 0 || b.selfDirection == 0 || !(b.speed > 0))
            report(&o, "a BangChuyen needs a direction, a selfDirection and a speed other than 0");
    });
}

bool carries(const eng::GameObject& o) { return o.getComponent<BangChuyen>() != nullptr; }

const bool registered = level_check::addRule("BangChuyen", &checkBelts) && level_check::addUnmodelled("BangChuyen", &carries);

}  // namespace
