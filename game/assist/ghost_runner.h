#pragma once
// A faded copy of the character that replays a recorded track: it stands where
// the track says, faces and poses as recorded, and fades out when the track (or
// the stretch of it it was given) ends. It has no body and no collider, so
// nothing in the level ever meets it.
#include <memory>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "game/assist/attempt_track.h"

class GhostRunner : public eng::Component {
    TRAPLINE_COMPONENT(GhostRunner)
public:
    /// Makes a ghost object under `parent` that looks like `model` (the live
    /// player's skeleton and skin) in `color`, replaying `track` from sample
    /// `from` to sample `to` (exclusive), placed through `level` (the level's root).
    static GhostRunner* spawn(eng::World& world, eng::Transform* parent, const eng::SkeletonAnimation& model,
                              eng::Vec3 scale, eng::Color color, std::shared_ptr<const AttemptTrack> track,
                              size_t from, size_t to, const eng::Transform& level);

    /// The place shown now, in the level's coordinates.
    eng::Vec2 shownAt() const { return {shown_.x, shown_.y}; }
    /// The track's stretch has been played through.
    bool finished() const { return finished_; }

    void lateUpdate() override;

private:
    void show(const TrackSample& s);

    std::shared_ptr<const AttemptTrack> track_;
    size_t from_ = 0, to_ = 0, cursor_ = 0;
    float startTime_ = 0;  // game time at which sample from_ plays
    float fade_ = 1;
    eng::Color color_;
    eng::Vec3 scale_;
    eng::Ref<eng::GameObject> level_;
    eng::Ref<eng::SkeletonAnimation> anim_;
    TrackSample shown_;
    GhostPose pose_ = GhostPose::Idle;
    bool posed_ = false, finished_ = false;
};
