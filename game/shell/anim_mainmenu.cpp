/*
 * Plays a fixed chain of animations on track 0 of the menu character, paced by waits and not by
 * the animations' ends. Only the instance that onCreate() made current starts the routine. The
 * character is looked up again after each wait, since it may be gone by then.
 */
#include "game/shell/anim_mainmenu.h"

#include "engine/core/world.h"

eng::Ref<AnimMainmenu> AnimMainmenu::_instance;

TRAPLINE_REGISTER(AnimMainmenu) {
    t.field("PlayerMenu", &AnimMainmenu::PlayerMenu);
    t.field("Hit", &AnimMainmenu::Hit);
    t.field("Fly", &AnimMainmenu::Fly);
    t.field("Impact", &AnimMainmenu::Impact);
    t.field("Stun", &AnimMainmenu::Stun);
}

void AnimMainmenu::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}

void AnimMainmenu::start() {
    if (_instance.get() == this) startRoutine(play());
}

eng::Routine AnimMainmenu::play() {
    // The hit comes at 0.51 s, the impact at 0.76 s and the stun at 1.21 s.
    co_await eng::wait(0.51f);
    if (eng::SkeletonAnimation* anim = PlayerMenu.get()) {
        anim->setAnimation(0, Hit, false);
        anim->addAnimation(0, Fly, false, 0.6f);
    }
    co_await eng::wait(0.25f);
    // Setting drops the queued flight: the character meets the wall first.
    if (eng::SkeletonAnimation* anim = PlayerMenu.get()) anim->setAnimation(0, Impact, false);
    co_await eng::wait(0.45f);
    if (eng::SkeletonAnimation* anim = PlayerMenu.get()) anim->setAnimation(0, Stun, true);
}
