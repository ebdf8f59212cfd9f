/*
 * Runs the clocks of the animation tracks and reports the event keys and ends that passing time
 * crosses. An update takes a new serial and visits the tracks in order; each track is walked in
 * slices, one per entry that plays during the step, and each slice's time range goes to the code
 * that fires keys and completions. Listeners may change tracks meanwhile, so a stamp on the track
 * is compared after each callback. Entries point at animation data they do not own, which must
 * outlive them.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

double TrackEntry::animationTime() const {
    const double d = animation ? animation->duration : 0.0;
    if (d <= 0) return 0;
    // With a duration of 2 and a time of 5, a looping entry poses at 1 and a non-looping one at 2.
    return loop ? std::fmod(time, d) : std::min(time, d);
}

AnimationState::Track& AnimationState::track(int index) {
    if (index < 0) index = 0;
    // Growing the vector can move the tracks, so a reference taken before this call may dangle
    // after it.
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(index + 1);
    return tracks_[index];
}

void AnimationState::setAnimation(int index, const AnimationData& animation, bool loop) {
    Track& t = track(index);
    t.current = TrackEntry{};
    t.current.animation = &animation;
    t.current.loop = loop;
    // An entry set by a listener carries the running serial, which makes advance leave it at time
    // 0 until the next update.
    t.current.born = updating_ ? serial_ : 0;
    t.hasCurrent = true;
    t.queue.clear();
    // Tells a cross still on the stack that the entry it was reporting has been replaced.
    ++t.stamp;
}

void AnimationState::addAnimation(int index, const AnimationData& animation, bool loop, float delay) {
    Track& t = track(index);
    if (!t.hasCurrent) {
        setAnimation(index, animation, loop);
        return;
    }
    TrackEntry e;
    e.animation = &animation;
    e.loop = loop;
    if (delay > 0) {
        // Measured on the previous entry's clock from its start, not from its end.
        e.startAt = delay;
    } else {
        // The end of the previous entry: of the loop in progress, or of its one play.
        const bool prevPlaying = t.queue.empty();
        const TrackEntry& prev = prevPlaying ? t.current : t.queue.back();
        const double d = prev.animation->duration;
        const double played = prevPlaying ? prev.time : 0.0;
        double end;
        if (d <= 0) end = played;
        else if (prev.loop) end = d * (1 + std::floor(played / d));
        else end = std::max(d, played);
        e.startAt = std::max(0.0, end + delay);
    }
    t.queue.push_back(e);
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    Track& t = tracks_[index];
    t.hasCurrent = false;
    t.current = TrackEntry{};
    t.queue.clear();
    ++t.stamp;
}

void AnimationState::clearTracks() {
    // The slots stay in place, emptied, so the track count does not shrink.
    for (int i = 0; i < trackCount(); ++i) clearTrack(i);
}

const TrackEntry* AnimationState::current(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size() || !tracks_[index].hasCurrent) return nullptr;
    return &tracks_[index].current;
}

size_t AnimationState::queuedCount(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return 0;
    return tracks_[index].queue.size();
}

void AnimationState::update(double dt, AnimationListener* listener) {
    if (dt < 0) dt = 0;
    ++serial_;
    updating_ = true;
    // The count is read again each time round, so tracks added by a listener are visited too;
    // their entries were born in this update and do not move.
    for (int i = 0; i < trackCount(); ++i) advance(i, dt, listener);
    updating_ = false;
}

void AnimationState::advance(int index, double dt, AnimationListener* listener) {
    // Bounded: each pass either ends or starts the next queued entry.
    for (int pass = 0; pass < 1000; ++pass) {
        Track& t = tracks_[index];
        if (!t.hasCurrent || t.current.born == serial_) return;
        const double from = t.current.time;
        const double to = from + dt;
        if (!t.queue.empty() && to >= t.queue.front().startAt) {
            // A start time that has already gone by means handing over at once, not going back.
            // From 0.5 with a step of 0.3 and a start at 0.6, the old entry plays to 0.6 and the
            // new one gets the remaining 0.2.
            const double at = std::max(t.queue.front().startAt, from);
            if (!cross(index, t.current, from, at, listener)) return;
            Track& same = tracks_[index];  // the listener may have added tracks
            same.current = same.queue.front();
            same.queue.pop_front();
            same.current.time = 0;
            dt = to - at;
            continue;
        }
        cross(index, t.current, from, to, listener);
        return;
    }
}

bool AnimationState::cross(int index, TrackEntry& entry, double from, double to, AnimationListener* listener) {
    const unsigned stamp = tracks_[index].stamp;
    const AnimationData& anim = *entry.animation;
    const bool loop = entry.loop;
    const bool first = !entry.updated;
    const bool wasCompleted = entry.completed;
    // Set before any callback, so a listener that queues an entry from here measures it against
    // the new time.
    entry.time = to;
    entry.updated = true;
    // `entry` may move while the listener runs (it can add tracks): reach it by index.
    auto live = [&]() -> TrackEntry& { return tracks_[index].current; };
    auto changed = [&] { return tracks_[index].stamp != stamp; };
    auto fire = [&](double lo, double hi, bool inclusive) {
        if (!listener) return true;
        for (const EventKey& ev : anim.events) {
            // Stopping here relies on the keys being sorted by time.
            if (ev.time > hi) break;
            if (inclusive ? ev.time < lo : ev.time <= lo) continue;
            listener->animationEvent(index, anim, ev);
            if (changed()) return false;
        }
        return true;
    };
    auto complete = [&](int loops) {
        if (!listener) return true;
        listener->animationComplete(index, anim, loops);
        return !changed();
    };

    const double d = anim.duration;
    // A looping entry without length comes here too, as the loop arithmetic below divides by the
    // duration.
    if (!loop || d <= 0) {
        if (wasCompleted) return true;
        const double hi = std::min(to, d);
        if ((first || from < hi) && !fire(from, hi, first)) return false;
        if (to >= d) {
            live().completed = true;
            live().loops = 1;
            if (!complete(1)) return false;
        }
        return true;
    }

    int64_t k = static_cast<int64_t>(std::floor(from / d));
    // Corrects a quotient that rounding left one loop short.
    if (from - k * d >= d) ++k;
    double local = from - k * d;
    bool inclusive = first;
    for (int guard = 0; guard < 1000; ++guard) {
        // With a duration of 1, going from 0.8 to 2.3 fires (0.8, 1], completion 1, keys at 0, (0,
        // 1], completion 2, keys at 0, then (0, 0.3].
        const double end = (k + 1) * d;
        if (to < end) return fire(local, to - k * d, inclusive);
        if (!fire(local, d, inclusive)) return false;
        ++k;
        const int loops = ++live().loops;
        if (!complete(loops)) return false;
        if (!fire(0, 0, true)) return false;  // keys at 0 open the next loop
        local = 0;
        inclusive = false;
        // The keys at 0 of the next loop have just fired; the next call starts there with an open
        // lower bound, so they do not fire twice.
        if (to == end) return true;
    }
    return true;
}

}  // namespace eng
