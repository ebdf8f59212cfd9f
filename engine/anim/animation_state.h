#pragma once
// Tracks of a skeleton's animations: what plays now on each track, what is
// queued after it, and the events and completions that time passing crosses.
//
// Set replaces the current entry at once and drops the queue. Queue appends:
// a delay above 0 starts the entry when the previous one has played that long;
// 0 or less starts it at the previous one's end plus the delay; on an empty
// track it starts at once. An event fires when the entry's time passes its key
// (a key at 0 fires on the entry's first update, even one of 0 s); completion
// fires at each loop boundary, or once at the end of a non-looping entry.
#include <deque>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace eng {

struct TrackEntry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    /// Seconds this entry has played.
    double time = 0;
    /// Queued entries: the previous entry's time at which this one begins.
    double startAt = 0;
    bool updated = false;
    bool completed = false;  // a non-looping entry reached its end
    int loops = 0;           // loop boundaries passed
    unsigned born = 0;       // the update that set it (it first advances on the next)
    /// The animation time to pose at: wrapped when looping, held at the end otherwise.
    double animationTime() const;
};

class AnimationListener {
public:
    virtual ~AnimationListener() = default;
    virtual void animationEvent(int track, const AnimationData& animation, const EventKey& event) = 0;
    virtual void animationComplete(int track, const AnimationData& animation, int loops) = 0;
};

class AnimationState {
public:
    void setAnimation(int track, const AnimationData& animation, bool loop);
    /// `delay` in seconds, see above.
    void addAnimation(int track, const AnimationData& animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    /// The entry playing on `track`, or null.
    const TrackEntry* current(int track) const;
    /// Entries waiting on `track`.
    size_t queuedCount(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    /// Advances every track by `dt` seconds, reporting to `listener` (may be null).
    /// The listener may set, queue or clear animations; a track changed that way
    /// stops advancing for this update.
    void update(double dt, AnimationListener* listener);

private:
    struct Track {
        bool hasCurrent = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
        unsigned stamp = 0;  // bumped whenever the current entry changes from outside
    };
    Track& track(int index);
    void advance(int index, double dt, AnimationListener* listener);
    // Reports what (from, to] crosses on the entry; false when the listener changed the track.
    bool cross(int index, TrackEntry& e, double from, double to, AnimationListener* listener);

    std::vector<Track> tracks_;
    unsigned serial_ = 1;
    bool updating_ = false;
};

}  // namespace eng
