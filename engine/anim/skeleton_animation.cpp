/*
 * Plays a skeleton's animations on a component and turns the result into a pose. The public fields
 * may be assigned directly, so most entry points first compare them with the held copies and
 * resolve the skeleton and skin again when they differ. Each advance moves the track clocks, which
 * call back into this class for events and completions, and then rebuilds the bones from the setup
 * pose. Handlers can change tracks, skins and the handler list during those callbacks, so a
 * dispatch counter postpones the posing and erasing that would get in the way.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Gives current a string to refer to when nothing plays.
const std::string kNone;
}

// What is left out matters: a copied system flag would keep the copy from ever joining the
// animation system, and the held skeleton starts empty so that the first sync resolves it.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Component(o),
      Tintable(o),
      AnimationListener(),
      skeleton(o.skeleton),
      skin(o.skin),
      animation(o.animation),
      loop(o.loop),
      timeScale(o.timeScale),
      skeletonScaleX(o.skeletonScaleX),
      skeletonScaleY(o.skeletonScaleY),
      color(o.color),
      sortingOrder(o.sortingOrder),
      visible(o.visible),
      onEvent(o.onEvent),
      onComplete(o.onComplete) {}

// ---------------------------------------------------------------- skeleton and skin

void SkeletonAnimation::sync() {
    bool changed = false;
    if (skeleton != held_) {
        held_ = skeleton;
        // The tracks point at animations inside the old skeleton, so they cannot be kept for the
        // new one.
        state_.clearTracks();
        heldSkin_ = "\n";  // no skin name: resolve again below
        changed = true;
    }
    if (held_ && skin != heldSkin_) {
        // Recorded even when the lookup fails, so an unknown skin is logged once and not on every
        // frame.
        heldSkin_ = skin;
        skinData_ = skin.empty() ? nullptr : held_->findSkin(skin);
        if (!skin.empty() && !skinData_)
            log::error("Skeleton '" + held_->name + "' has no skin '" + skin + "' (on '" + gameObject().name + "')");
        changed = true;
    }
    // The skin pointer refers into the held skeleton and must not outlast it.
    if (!held_) skinData_ = nullptr;
    if (changed) applyTracks();
}

void SkeletonAnimation::setSkeleton(std::shared_ptr<const SkeletonData> data) {
    skeleton = std::move(data);
    sync();
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    // Brings the held skeleton up to date first, so the name is checked against the one just
    // assigned.
    sync();
    if (!name.empty() && (!held_ || !held_->findSkin(name))) {
        log::error("Skeleton '" + (held_ ? held_->name : std::string("(none)")) + "' has no skin '" + name + "'");
        return false;
    }
    skin = name;
    sync();
    return true;
}

// ---------------------------------------------------------------- tracks

const AnimationData* SkeletonAnimation::find(const std::string& name, const char* what) {
    // A skeleton assigned since the last call has to be picked up before the search; the pointer
    // returned lies inside the held data.
    sync();
    if (!held_) {
        log::error(std::string(what) + " '" + name + "' on '" + gameObject().name + "', which has no skeleton");
        return nullptr;
    }
    const AnimationData* a = held_->findAnimation(name);
    if (!a) log::error("Skeleton '" + held_->name + "' has no animation '" + name + "' (on '" + gameObject().name + "')");
    return a;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool looping) {
    const AnimationData* a = find(name, "Set animation");
    if (!a) return false;
    state_.setAnimation(track, *a, looping);
    // During a callback the posing is left to advance, which does it once the update has returned.
    if (!dispatching_) applyTracks();
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool looping, float delay) {
    const AnimationData* a = find(name, "Queue animation");
    if (!a) return false;
    state_.addAnimation(track, *a, looping, delay);
    if (!dispatching_) applyTracks();
    return true;
}

void SkeletonAnimation::clearTrack(int track) {
    state_.clearTrack(track);
    if (!dispatching_) applyTracks();
}

void SkeletonAnimation::clearTracks() {
    state_.clearTracks();
    if (!dispatching_) applyTracks();
}

// The reference points into the skeleton's data, so copy the name if it has to survive a change of
// skeleton.
const std::string& SkeletonAnimation::current(int track) const {
    const TrackEntry* e = state_.current(track);
    return e ? e->animation->name : kNone;
}

double SkeletonAnimation::trackTime(int track) const {
    const TrackEntry* e = state_.current(track);
    return e ? e->time : 0.0;
}

bool SkeletonAnimation::isComplete(int track) const {
    const TrackEntry* e = state_.current(track);
    return e && e->completed;
}

void SkeletonAnimation::advance(float dt) {
    sync();
    if (!held_) return;
    const auto keep = held_;  // a handler may swap the skeleton while its animations run
    // With a time scale of 2, a step of 0.02 s moves the tracks 0.04 s. A negative scale gives a
    // negative step, which the update treats as 0.
    state_.update(static_cast<double>(dt) * timeScale, this);
    // Handlers may have assigned another skeleton or skin while the update ran.
    sync();
    applyTracks();
}

void SkeletonAnimation::applyTracks() {
    if (!held_) return;
    // Starting from the setup pose each time means a cleared track leaves nothing behind in the
    // bones.
    instance_.setToSetup(*held_, skinData_);
    for (int i = 0; i < state_.trackCount(); ++i)
        if (const TrackEntry* e = state_.current(i)) instance_.apply(*held_, *e->animation, e->animationTime());
}

// ---------------------------------------------------------------- handlers

int SkeletonAnimation::addEventHandler(EventHandler h) {
    // Both kinds of handler share one list and one run of ids. Ids start at 1, which leaves 0 free
    // to mark a removed handler.
    handlers_.push_back({nextHandler_, std::move(h), nullptr});
    return nextHandler_++;
}

int SkeletonAnimation::addCompleteHandler(CompleteHandler h) {
    handlers_.push_back({nextHandler_, nullptr, std::move(h)});
    return nextHandler_++;
}

void SkeletonAnimation::removeHandler(int id) {
    for (auto& h : handlers_)
        if (h.id == id) h.id = 0;  // skipped from now on, erased once no call is running
    if (!dispatching_) std::erase_if(handlers_, [](const Handler& h) { return h.id == 0; });
}

void SkeletonAnimation::animationEvent(int track, const AnimationData& anim, const EventKey& key) {
    const AnimationEvent e{key.name, anim.name, track, key.time, key.intValue, key.floatValue, key.stringValue};
    ++dispatching_;
    // Handlers added during the calls below wait for the next event.
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
        if (handlers_[i].id == 0 || !handlers_[i].onEvent) continue;
        EventHandler fn = handlers_[i].onEvent;  // the list may change during the call
        fn(*this, e);
    }
    for (size_t i = 0; i < onEvent.size(); ++i) {
        // Works on a copy, so the authored argument stays as it was and the call survives a change
        // to the list.
        MethodCall call = onEvent[i];
        call.arg = key.name;
        call.invoke();
    }
    // A counter and not a flag, so that a nested dispatch cannot erase entries an outer loop is
    // still indexing.
    if (--dispatching_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.id == 0; });
}

void SkeletonAnimation::animationComplete(int track, const AnimationData& anim, int loops) {
    const AnimationComplete c{anim.name, track, loops};
    ++dispatching_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
        if (handlers_[i].id == 0 || !handlers_[i].onComplete) continue;
        // The copy keeps the function alive if the handler list is reallocated while it runs.
        CompleteHandler fn = handlers_[i].onComplete;
        fn(*this, c);
    }
    for (size_t i = 0; i < onComplete.size(); ++i) {
        MethodCall call = onComplete[i];
        call.arg = anim.name;
        call.invoke();
    }
    if (--dispatching_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.id == 0; });
}

// ---------------------------------------------------------------- pose

const SkeletonPose& SkeletonAnimation::pose() {
    // Each call refills the same member, so the reference shows the new pose after the next call.
    buildPose(pose_);
    return pose_;
}

void SkeletonAnimation::buildPose(SkeletonPose& out) {
    sync();
    out.sortingOrder = sortingOrder;
    if (!held_) {
        // Without this the quads of a skeleton since removed would stay in the output.
        out.quads.clear();
        out.bones.clear();
        return;
    }
    const Transform& t = transform();
    // Three transformed points give the 2D matrix: for an object at (3, 4) with scale 2 and no
    // rotation, the origin is (3, 4) and the axes are (2, 0) and (0, 2). Subtracting the origin
    // takes the translation out of the axes.
    const Vec3 o = t.transformPoint({0, 0, 0});
    const Vec3 ax = t.transformPoint({1, 0, 0}) - o;
    const Vec3 ay = t.transformPoint({0, 1, 0}) - o;
    out.z = o.z;
    eng::buildPose(*held_, skinData_, instance_, Affine2{ax.x, ax.y, ay.x, ay.y, o.x, o.y}, skeletonScaleX,
                   skeletonScaleY, color, out);
}

// ---------------------------------------------------------------- moments

void SkeletonAnimation::onCreate() {
    sync();
    if (held_ && !animation.empty()) setAnimation(0, animation, loop);
}

void SkeletonAnimation::onEnable() {
    // When the system does not exist yet, nothing is lost: it adopts enabled components on its
    // first frame.
    if (auto* s = world().system<AnimationSystem>()) s->add(*this);
}

void SkeletonAnimation::onDisable() {
    if (auto* s = world().system<AnimationSystem>()) s->remove(*this);
}

// Repeating the removal after a disable does no harm, as a component that is not listed is
// ignored.
void SkeletonAnimation::onDestroy() { onDisable(); }

TRAPLINE_REGISTER(SkeletonAnimation) {
    t.field("skeleton", &SkeletonAnimation::skeleton);
    t.field("skin", &SkeletonAnimation::skin);
    t.field("animation", &SkeletonAnimation::animation);
    t.field("loop", &SkeletonAnimation::loop);
    t.field("timeScale", &SkeletonAnimation::timeScale);
    t.field("skeletonScaleX", &SkeletonAnimation::skeletonScaleX);
    t.field("skeletonScaleY", &SkeletonAnimation::skeletonScaleY);
    t.field("color", &SkeletonAnimation::color);
    t.field("sortingOrder", &SkeletonAnimation::sortingOrder);
    t.field("visible", &SkeletonAnimation::visible);
    t.field("onEvent", &SkeletonAnimation::onEvent);
    t.field("onComplete", &SkeletonAnimation::onComplete);
}

}  // namespace eng
