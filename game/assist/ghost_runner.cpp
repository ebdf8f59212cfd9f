/*
 * Plays a stretch of a recorded track back on a skeleton of its own. Spawning builds the object
 * and shows the first sample; after that each late update turns elapsed game time into track time
 * and shows the sample for it. Once the stretch is over the ghost fades, hides and stops updating,
 * but the object itself is left for the owner of its parent to destroy.
 */
#include "game/assist/ghost_runner.h"

#include <algorithm>

#include "engine/core/world.h"

TRAPLINE_REGISTER(GhostRunner) {}

namespace {

// Seconds over which a ghost fades away at the end of its stretch.
constexpr float kFadeTime = 0.4f;
// Drawn just behind the player.
constexpr int kSortingOrder = 19;

const char* poseAnimation(GhostPose p) {
    switch (p) {
        case GhostPose::Run: return "Run";
        case GhostPose::Jump: return "Jump2";
        default: return "Idle 1";
    }
}

}  // namespace

GhostRunner* GhostRunner::spawn(eng::World& world, eng::Transform* parent, const eng::SkeletonAnimation& model,
                                eng::Vec3 scale, eng::Color color, std::shared_ptr<const AttemptTrack> track,
                                size_t from, size_t to, const eng::Transform& level) {
    eng::GameObject* o = world.createObject("Ghost", parent);
    auto* anim = o->addComponent<eng::SkeletonAnimation>();
    anim->setSkeleton(model.skeleton);
    anim->setSkin(model.skin);
    anim->color = color;
    anim->sortingOrder = kSortingOrder;
    auto* g = o->addComponent<GhostRunner>();
    g->track_ = std::move(track);
    g->from_ = g->cursor_ = from;
    // A missing track counts as length 0, so the ghost starts out finished. While it is
    // unfinished, from_ < to_ holds, which keeps the index `to_ - 1` in `lateUpdate` valid.
    g->to_ = std::min(to, g->track_ ? g->track_->size() : 0);
    g->startTime_ = world.time().time();
    g->color_ = color;
    // Signs are dropped because `show` applies the recorded gravity and facing itself; a flip
    // already in the player's scale would cancel them.
    g->scale_ = {std::abs(scale.x), std::abs(scale.y), 1};
    g->level_ = &level.gameObject();
    g->anim_ = anim;
    if (g->from_ < g->to_) g->show((*g->track_)[from]);
    else g->finished_ = true;
    anim->visible = !g->finished_;
    return g;
}

void GhostRunner::show(const TrackSample& s) {
    shown_ = s;
    eng::GameObject* level = level_.get();
    if (!level) return;
    transform().setPosition(level->transform().transformPoint({s.x, s.y, 0}));
    transform().setLocalScale({scale_.x, scale_.y * s.gravity, 1});
    eng::SkeletonAnimation* a = anim_.get();
    if (!a) return;
    a->skeletonScaleX = s.facing;
    // An animation is set only when the pose changes, so it does not restart on every frame.
    // `posed_` forces the first one, since `pose_` already starts as Idle.
    if (!posed_ || s.pose != pose_) {
        a->setAnimation(0, poseAnimation(s.pose), s.pose != GhostPose::Jump);
        pose_ = s.pose;
        posed_ = true;
    }
}

void GhostRunner::lateUpdate() {
    eng::SkeletonAnimation* a = anim_.get();
    if (!a || finished_ || !track_) return;
    // If the stretch starts at a sample recorded at 4.0 s, then 1.5 s after spawning the ghost
    // shows track time 5.5.
    const float t = (*track_)[from_].t + (time().time() - startTime_);
    const TrackSample& last = (*track_)[to_ - 1];
    if (t <= last.t) {
        show(track_->at(t, cursor_));
        return;
    }
    // Past the end: the ghost stays on its last place and fades away.
    show(last);
    fade_ = std::max(0.0f, 1.0f - (t - last.t) / kFadeTime);
    // Scaled from the original colour, not the current one, so the fade does not compound: 0.1 s
    // past the end gives 0.75 of the starting alpha.
    a->color = {color_.r, color_.g, color_.b, color_.a * fade_};
    if (fade_ <= 0) {
        finished_ = true;
        a->visible = false;
    }
}
