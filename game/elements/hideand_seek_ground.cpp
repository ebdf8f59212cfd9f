#include "game/elements/hideand_seek_ground.h"

#include "engine/physics/collider.h"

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
    Seeked = true;
    startRoutine(Active());
}

eng::Routine HideandSeekGround::Active() {
    co_await eng::wait(kWaitBeforeHiding);
    if (eng::TweenPosition* t = tweenPos.get()) t->playForward();
    co_await eng::wait(Time);
    if (eng::TweenPosition* t = tweenPos.get()) t->playReverse();
}
