/*
 * Keeps the lists of skeletons and sprite animators and advances them once per frame, skeletons
 * first. Components put themselves in and out through add and remove, and a flag on the component
 * records whether it is listed. Leaving only empties the list entry, because handlers can trigger
 * it while the lists are being walked; the empty entries are swept after both passes. A boot hook
 * installs the system in a world that has none.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/sprite_animator.h"
#include "engine/core/boot.h"
#include "engine/core/world.h"

namespace eng {

AnimationSystem::AnimationSystem(World& world) { registerSkeletonLoader(world.assets()); }

template <class T>
void AnimationSystem::join(std::vector<Ref<T>>& list, T& c) {
    // Makes a second add harmless, for instance when adoption meets a component that has already
    // joined.
    if (c.inSystem_) return;
    c.inSystem_ = true;
    list.push_back(Ref<T>(&c));
}

template <class T>
void AnimationSystem::leave(std::vector<Ref<T>>& list, T& c) {
    if (!c.inSystem_) return;
    c.inSystem_ = false;
    for (auto& r : list)
        if (r.get() == &c) r.reset();  // dropped from the list after the frame's pass
}

void AnimationSystem::add(SkeletonAnimation& s) { join(skeletons_, s); }
void AnimationSystem::remove(SkeletonAnimation& s) { leave(skeletons_, s); }
void AnimationSystem::add(SpriteAnimator& a) { join(animators_, a); }
void AnimationSystem::remove(SpriteAnimator& a) { leave(animators_, a); }

// Components enabled before the system was added join on its first frame.
void AnimationSystem::adoptExisting(World& world) {
    adopted_ = true;
    world.walkActive([&](GameObject& o) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.componentAt(i);
            if (!c.enabled()) continue;
            if (auto* s = dynamic_cast<SkeletonAnimation*>(&c)) add(*s);
            else if (auto* a = dynamic_cast<SpriteAnimator*>(&c)) add(*a);
        }
        return true;
    });
}

void AnimationSystem::animate(World& world, float dt) {
    if (!adopted_) adoptExisting(world);
    // Handlers may enable or disable others: those joining now start next frame.
    const size_t n = skeletons_.size();
    // Walked by index because a component joining during the pass may reallocate the vector.
    for (size_t i = 0; i < n; ++i) {
        SkeletonAnimation* s = skeletons_[i].get();
        if (s && s->isActiveAndEnabled()) s->advance(dt);
    }
    const size_t m = animators_.size();
    for (size_t i = 0; i < m; ++i) {
        SpriteAnimator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->advance(dt);
    }
    // Erasing earlier would shift the indexes under the loops above.
    std::erase_if(skeletons_, [](const Ref<SkeletonAnimation>& r) { return !r; });
    std::erase_if(animators_, [](const Ref<SpriteAnimator>& r) { return !r; });
}

void AnimationSystem::forEachVisible(const std::function<void(SkeletonAnimation&)>& visit) const {
    for (const auto& r : skeletons_) {
        SkeletonAnimation* s = r.get();
        if (s && s->visible && s->isActiveAndEnabled()) visit(*s);
    }
}

size_t AnimationSystem::skeletonCount() const {
    // Entries emptied since the last sweep are still in the list, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(skeletons_.begin(), skeletons_.end(), [](auto& r) { return bool(r); }));
}

namespace {
// Initialising this constant is what registers the hook; its value carries no information.
const bool kBooted = [] {
    boot::addHook(20, "animation", [](World& world, const BootOptions&) {
        if (!world.system<AnimationSystem>()) world.addSystem(std::make_unique<AnimationSystem>(world));
    });
    return true;
}();
}  // namespace

}  // namespace eng
