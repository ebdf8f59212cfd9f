/*
 * Reacts to a body entering the object's trigger by activating the listed objects, and can
 * separately keep its own body out of the simulation for a while. onTriggerBegin chooses by the
 * tag of the entering body: the player and, when allowed, a moving platform go through switchOn,
 * while two enemy types activate the objects directly. Having switched its list on, the object
 * deactivates itself, so the wire does not trip again until something reactivates it. onCreate and
 * DelayActive form the freeze, joined by a delayed call.
 */
#include "game/elements/setactive_object.h"

#include "engine/core/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/core/level_rules.h"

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
    // The call is made by name, so the string must match the name registered for DelayActive
    // above. It is scheduled even without a body, in which case only the tween waits for it.
    invoke("DelayActive", timeDelay);
}

void SetactiveObject::DelayActive() {
    if (auto* body = getComponent<eng::Body>()) body->setSimulated(true);
    if (auto* tween = getComponent<eng::TweenPosition>()) tween->playForward();
}

// Empty references are skipped. Direct children are activated only for an object that has a
// position tween; for one without a tween, a child that is itself inactive stays so.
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
        // With an empty list the wire stays active, so one that only reveals a health bar answers
        // each pass of the player.
        if (!ObjectWannaActive.empty()) {
            switchOn();
            gameObject().setActive(false);
        }
        // This still runs after the deactivation above, so a single pass can both switch objects
        // on and reveal the bar. The scale is set outright but the shift adds up: with
        // yGrouphealthBar at 50, two passes move the first child by 100.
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
            // Unlike switchOn, this path plays no tween and leaves the children as they are.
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

// ---------------------------------------------------------------- level data

namespace {

void checkWires(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<SetactiveObject>(level, [&](const SetactiveObject& s) {
        const eng::GameObject& o = s.gameObject();
        for (size_t i = 0; i < s.ObjectWannaActive.size(); ++i)
            if (!s.ObjectWannaActive[i]) report(&o, "SetactiveObject.ObjectWannaActive item " + std::to_string(i) + " is empty");
        if (s.ObjectWannaActive.empty() && !s.GroupHealthBar && !s.delaySetactive)
            report(&o, "a SetactiveObject with nothing to switch on, no health bar and no freeze does nothing");
        bool trigger = false;
        for (const eng::Collider* c : o.getComponents<eng::Collider>()) trigger = trigger || c->isTrigger();
        if ((!s.ObjectWannaActive.empty() || s.GroupHealthBar) && !trigger)
            report(&o, "a SetactiveObject needs a trigger collider (its wire)");
    });
}

// What a wire switches on is hidden in the built level.
bool reveals(const eng::GameObject& o) {
    // A wire that has only a health bar does not count here; it takes a filled list or a freeze.
    const auto* s = o.getComponent<SetactiveObject>();
    return s && (!s->ObjectWannaActive.empty() || s->delaySetactive);
}

// The constant exists for its initializer, which registers both callbacks during static
// initialization; the second is added only if the first call returns true.
const bool registered = level_check::addRule("SetactiveObject", &checkWires) &&
                        level_check::addUnmodelled("SetactiveObject", &reveals);

}  // namespace
