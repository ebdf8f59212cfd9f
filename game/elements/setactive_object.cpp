#include "game/elements/setactive_object.h"

#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

TRAPLINE_REGISTER(SetactiveObject) {
    t.field("ObjectWannaActive", &SetactiveObject::ObjectWannaActive);
    t.field("GroupHealthBar", &SetactiveObject::GroupHealthBar);
    t.field("yGrouphealthBar", &SetactiveObject::yGrouphealthBar);
    t.field("delaySetactive", &SetactiveObject::delaySetactive);
    t.field("ActiveWhenTriggerWithMovement", &SetactiveObject::ActiveWhenTriggerWithMovement);
    t.field("timeDelay", &SetactiveObject::timeDelay);  /// seconds
    t.method("DelayActive", &SetactiveObject::DelayActive);
}

void SetactiveObject::onCreate() {
    if (!delaySetactive) return;
    if (auto* body = getComponent<eng::Body>()) body->setSimulated(false);
    invoke("DelayActive", timeDelay);
}

void SetactiveObject::DelayActive() {
    if (auto* body = getComponent<eng::Body>()) body->setSimulated(true);
    if (auto* tween = getComponent<eng::TweenPosition>()) tween->playForward();
}

void SetactiveObject::switchOn() {
    for (auto& ref : ObjectWannaActive) {
        eng::GameObject* o = ref.get();
        if (!o) continue;
        o->setActive(true);
        if (auto* tween = o->getComponent<eng::TweenPosition>()) {
            tween->playForward();
            for (int i = 0; i < o->transform().childCount(); ++i) o->transform().child(i).gameObject().setActive(true);
        }
    }
}

void SetactiveObject::onTriggerBegin(eng::Collider& other) {
    eng::GameObject& o = other.bodyObject();
    if (o.compareTag("Player")) {
        if (!ObjectWannaActive.empty()) {
            switchOn();
            gameObject().setActive(false);
        }
        if (eng::GameObject* bar = GroupHealthBar.get()) {
            bar->transform().setLocalScale({1, 1, 1});
            if (bar->transform().childCount() > 0) {
                eng::Transform& first = bar->transform().child(0);
                first.setLocalPosition(first.localPosition() + eng::Vec3{0, yGrouphealthBar, 0});
            }
        }
    } else if (o.compareTag("Enemy")) {
        // Only the shell enemies trip it.
        const Enemy* e = o.getComponent<Enemy>();
        if (e && (e->Types == EnemyType::Quaigiap || e->Types == EnemyType::QuaigiapTrap)) {
            for (auto& ref : ObjectWannaActive)
                if (ref) ref->setActive(true);
            gameObject().setActive(false);
        }
    }
    if (o.compareTag("MovementPlatform") && ActiveWhenTriggerWithMovement && !ObjectWannaActive.empty()) {
        switchOn();
        gameObject().setActive(false);
    }
}
