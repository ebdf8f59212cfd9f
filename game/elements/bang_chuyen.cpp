#include "game/elements/bang_chuyen.h"

#include "engine/anim/sprite_animator.h"
#include "engine/core/time.h"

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
    const float shift = time().fixedDeltaTime() * speed * static_cast<float>(direction * selfDirection);
    body->setPosition({p.x + shift, p.y});
    body->movePosition(p);
}
