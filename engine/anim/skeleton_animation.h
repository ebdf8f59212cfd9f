#pragma once
// A skeleton on a game object, played by tracks of animations. The animation
// system advances it with scaled game time after routines; events and
// completions reach the handlers by name, in a window and headless alike.
//
//   anim->setAnimation(0, "Jump", false);
//   anim->addAnimation(0, "Fly", false, 0.6f);       // 0.6 s into "Jump"
//   anim->addEventHandler([this](SkeletonAnimation&, const AnimationEvent& e) { EventControl(e); });
//   anim->setSkeletonScaleX(-1);                      // face left
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/core/component.h"
#include "engine/core/method_call.h"
#include "engine/core/tintable.h"
#include "engine/core/type_registry.h"

namespace eng {

struct AnimationEvent {
    std::string name;
    std::string animation;
    int track = 0;
    /// The key's time in its animation, seconds.
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationComplete {
    std::string animation;
    int track = 0;
    /// Loop boundaries passed so far (1 at the end of a non-looping entry).
    int loops = 0;
};

class SkeletonAnimation : public Component, public Tintable, private AnimationListener {
    TRAPLINE_COMPONENT(SkeletonAnimation)
public:
    using EventHandler = std::function<void(SkeletonAnimation&, const AnimationEvent&)>;
    using CompleteHandler = std::function<void(SkeletonAnimation&, const AnimationComplete&)>;

    // --- authored
    std::shared_ptr<const SkeletonData> skeleton;
    /// Skin by name; empty is the default skin.
    std::string skin;
    /// Started on track 0 at creation when set.
    std::string animation;
    bool loop = true;
    /// Multiplies the animation speed (1 = as authored).
    float timeScale = 1;
    /// Scale of the skeleton itself, apart from the object's transform (-1 mirrors: the player faces left).
    float skeletonScaleX = 1;
    float skeletonScaleY = 1;
    /// Tint over every slot.
    Color color{};
    /// Draw order against other renderers (higher is drawn later).
    int sortingOrder = 0;
    /// Drawn or not; animation and events go on either way.
    bool visible = true;
    /// Bound calls run on every event, each given the event's name as its argument.
    std::vector<MethodCall> onEvent;
    /// Bound calls run on every completion, each given the animation's name.
    std::vector<MethodCall> onComplete;

    SkeletonAnimation() = default;
    /// Copies what is authored; tracks and handlers start empty.
    SkeletonAnimation(const SkeletonAnimation& o);

    // --- tracks
    /// Plays `name` on `track` now, dropping what was queued there; false (and a log line) when unknown.
    bool setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the track's last entry; `delay` in seconds, see animation_state.h.
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    /// Name of the entry playing on `track`; empty when none.
    const std::string& current(int track = 0) const;
    /// Seconds the current entry of `track` has played (0 when none).
    double trackTime(int track = 0) const;
    /// The current entry of `track` is non-looping and has reached its end.
    bool isComplete(int track = 0) const;
    const AnimationState& state() const { return state_; }

    // --- handlers (called in the order added; removing one inside a call is safe)
    int addEventHandler(EventHandler h);
    int addCompleteHandler(CompleteHandler h);
    void removeHandler(int id);

    /// Replaces the skeleton: tracks are cleared and the setup pose shown.
    void setSkeleton(std::shared_ptr<const SkeletonData> data);
    /// Swaps attachments and tints by skin; empty is the default skin. False (unchanged) when unknown.
    bool setSkin(const std::string& name);
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }

    // --- for the animation system and the renderer
    /// Advances the tracks by `dt` seconds of game time (times timeScale) and poses the bones.
    void advance(float dt);
    /// This frame's quads in world space, from the object's current transform.
    const SkeletonPose& pose();
    void buildPose(SkeletonPose& out);
    const SkeletonInstance& instance() const { return instance_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void animationEvent(int track, const AnimationData& animation, const EventKey& event) override;
    void animationComplete(int track, const AnimationData& animation, int loops) override;
    // Follows `skeleton` and `skin` after they were assigned directly.
    void sync();
    void applyTracks();
    const AnimationData* find(const std::string& name, const char* what);
    friend class AnimationSystem;

    std::shared_ptr<const SkeletonData> held_;  // the skeleton the tracks refer to
    std::string heldSkin_;
    const SkinData* skinData_ = nullptr;
    AnimationState state_;
    SkeletonInstance instance_;
    SkeletonPose pose_;
    struct Handler {
        int id;
        EventHandler onEvent;
        CompleteHandler onComplete;
    };
    std::vector<Handler> handlers_;
    int nextHandler_ = 1;
    int dispatching_ = 0;
    bool inSystem_ = false;
};

}  // namespace eng
