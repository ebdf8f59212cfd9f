#pragma once
// Advances every active skeleton and sprite animator once a frame, after
// routines and delayed calls, with scaled game time (nothing moves at time
// scale 0). Components join when enabled and leave when disabled, so the
// order is the order they were enabled in, the same in a window and headless.
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace eng {

class World;
class SkeletonAnimation;
class SpriteAnimator;

class AnimationSystem : public System {
public:
    /// Registers the "skeleton" asset loader on `world`.
    explicit AnimationSystem(World& world);

    void animate(World& world, float dt) override;

    void add(SkeletonAnimation& s);
    void remove(SkeletonAnimation& s);
    void add(SpriteAnimator& a);
    void remove(SpriteAnimator& a);

    /// Every skeleton that is active, enabled and visible, in update order (for the renderer).
    void forEachVisible(const std::function<void(SkeletonAnimation&)>& visit) const;
    size_t skeletonCount() const;

private:
    void adoptExisting(World& world);
    template <class T>
    static void join(std::vector<Ref<T>>& list, T& c);
    template <class T>
    static void leave(std::vector<Ref<T>>& list, T& c);
    std::vector<Ref<SkeletonAnimation>> skeletons_;
    std::vector<Ref<SpriteAnimator>> animators_;
    bool adopted_ = false;
};

}  // namespace eng
