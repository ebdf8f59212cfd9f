/*
 * Keeps a timeline of plays that advances with unscaled frame time, and mirrors it to a mixer once
 * one is open. Each source that has played owns a voice, found by the source's id, and each play
 * appends a record to a history the voice refers to. Whether a source is playing follows from the
 * voice's end time and not from the device, so runs without sound still track plays. beginFrame()
 * moves the clock and closes voices whose end has come.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_output.h"
#include "engine/core/world.h"

namespace eng {

AudioSystem::AudioSystem(World& world, AudioBackend wanted) : deviceWanted_(wanted == AudioBackend::Mixer) {
    registerClipLoader(world.assets());
}

bool AudioSystem::openDevice() {
    if (deviceWanted_) {
        // Cleared before the attempt, so a failed open is not repeated every frame.
        deviceWanted_ = false;
        mixer_ = MixerOutput::open();
        if (mixer_) {
            if (paused_) mixer_->pause(true);
            // What plays already is heard from now on.
            for (auto& [id, v] : voices_)
                if (v.active && v.end > now_) startOnDevice(v, nullptr);
        }
    }
    return mixer_ != nullptr;
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::beginFrame(World& world) {
    now_ += world.time().unscaledDeltaTime();
    // Probing the sound drivers can take a good part of a second: not before the first picture.
    if (deviceWanted_ && ++framesBegun_ >= 2) openDevice();
    for (auto& [id, v] : voices_) {
        if (!v.active) continue;
        if (v.end <= now_) {
            // Closed at the scheduled end, not at the frame that noticed it: a clip due at 1.00 s
            // and seen at 1.01 s is recorded as ending at 1.00.
            finish(v, v.end);
        } else if (mixer_ && v.end == kForever && !v.mixerLoops && !mixer_->busy(v.channel)) {
            // Looping was switched on during a single play: loop from its end on.
            v.mixerLoops = mixer_->play(v.channel, v.clip->file, true, record(v).muted, record(v).volume);
        }
    }
}

AudioSystem::Voice& AudioSystem::voice(AudioSource& s) {
    if (s.id_ == 0) s.id_ = nextId_++;
    return voices_[s.id_];
}

// Does nothing on an inactive voice, whose record may already have left the history.
void AudioSystem::finish(Voice& v, double at) {
    if (!v.active) return;
    v.active = false;
    record(v).end = at;
}

void AudioSystem::play(AudioSource& s) {
    if (!s.clip_) return;
    Voice& v = voice(s);
    finish(v, std::min(now_, v.end));  // the play in progress is cut
    v.clip = s.clip_;
    const double length = v.clip->length;
    // A clip of zero length never loops; its end equals now_, so it does not count as playing, and
    // loopChanged() never divides by zero.
    const bool loops = s.loop_ && length > 0;
    v.end = loops ? kForever : now_ + length;
    v.active = true;
    AudioPlay rec;
    rec.source = s.id_;
    rec.sourceName = s.gameObject().name;
    rec.clip = v.clip->name;
    rec.start = now_;
    rec.loop = s.loop_;
    rec.muted = rec.mutedAtStart = s.mute_;
    rec.volume = s.volume_;
    plays_.push_back(rec);
    // Counts dropped records too, so it stays valid as the front is trimmed: with 5 dropped and 3
    // kept, the newest is number 7.
    v.record = dropped_ + plays_.size() - 1;
    // Trimming stops at the first record still playing, so a long loop at the front can hold the
    // history above kHistory.
    while (plays_.size() > kHistory && !plays_.front().playing()) {
        plays_.pop_front();
        ++dropped_;
    }
    if (mixer_) startOnDevice(v, &s);
}

// Without a source, as when the device opens in mid-play, the levels come from the record. If a
// looping start fails, mixerLoops stays false and beginFrame() tries again once the channel is
// idle.
void AudioSystem::startOnDevice(Voice& v, const AudioSource* s) {
    const AudioPlay& rec = record(v);
    const bool muted = s ? s->mute_ : rec.muted;
    const float volume = s ? s->volume_ : rec.volume;
    const bool loops = v.end == kForever;
    if (v.channel < 0) v.channel = mixer_->allocateChannel();
    v.mixerLoops = loops && mixer_->play(v.channel, v.clip->file, true, muted, volume);
    if (!loops) mixer_->play(v.channel, v.clip->file, false, muted, volume);
}

void AudioSystem::stop(AudioSource& s) {
    auto it = voices_.find(s.id_);
    if (it == voices_.end() || !isPlaying(s)) return;
    finish(it->second, now_);
    if (mixer_) mixer_->halt(it->second.channel);
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
    auto it = voices_.find(s.id_);
    return it != voices_.end() && it->second.active && now_ < it->second.end;
}

void AudioSystem::loopChanged(AudioSource& s) {
    auto it = voices_.find(s.id_);
    if (it == voices_.end() || !isPlaying(s)) return;
    Voice& v = it->second;
    record(v).loop = s.loop_;
    const double length = v.clip->length;
    if (s.loop_) {
        // The mixer is left to finish its single pass; beginFrame() starts the looping one when
        // the channel falls idle.
        if (length > 0) v.end = kForever;
        return;
    }
    if (v.end != kForever) return;
    // Off while looping: the loop in progress plays out.
    const AudioPlay& rec = record(v);
    // Rounds up to whole loops: start 10, length 2, now 15 gives 2.5, so 3 loops and an end at 16.
    // The small subtraction keeps rounding error at an exact boundary from adding a loop, and the
    // minimum of 1 lets a loop switched off at once play through.
    const double loops = std::max(1.0, std::ceil((now_ - rec.start) / length - 1e-9));
    v.end = rec.start + loops * length;
    if (mixer_ && v.mixerLoops) {
        mixer_->expire(v.channel, v.end - now_);
        v.mixerLoops = false;
    }
}

void AudioSystem::levelChanged(AudioSource& s) {
    auto it = voices_.find(s.id_);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // A finished play keeps the levels it had; the channel below takes the new ones either way.
    if (isPlaying(s)) {
        record(v).muted = s.mute_;
        record(v).volume = s.volume_;
    }
    if (mixer_ && v.channel >= 0) mixer_->setLevel(v.channel, s.mute_, s.volume_);
}

void AudioSystem::release(AudioSource& s) {
    auto it = voices_.find(s.id_);
    if (it == voices_.end()) return;
    // Must come before the erase, since stop() finds the voice in the map to close its record and
    // halt the channel.
    stop(s);
    if (mixer_) mixer_->freeChannel(it->second.channel);
    voices_.erase(it);
}

// The pointers refer into the history, so they must not be kept across a later play(), which may
// trim those records.
std::vector<const AudioPlay*> AudioSystem::playsOf(const AudioSource& source) const {
    std::vector<const AudioPlay*> out;
    if (source.id_ == 0) return out;
    for (const AudioPlay& p : plays_)
        if (p.source == source.id_) out.push_back(&p);
    return out;
}

const AudioPlay* AudioSystem::lastPlay(const AudioSource& source) const {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (source.id_ != 0 && it->source == source.id_) return &*it;
    return nullptr;
}

const AudioPlay* AudioSystem::lastPlayOf(const std::string& clip) const {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

// Asks the mixer rather than the timeline, so without a device it is false even while isPlaying()
// is true.
bool AudioSystem::deviceBusy(const AudioSource& source) const {
    auto it = voices_.find(source.id_);
    return mixer_ && it != voices_.end() && it->second.channel >= 0 && mixer_->busy(it->second.channel);
}

void AudioSystem::setPaused(bool paused) {
    // Remembered so that a device opened later starts out paused.
    paused_ = paused;
    if (mixer_) mixer_->pause(paused);
}

}  // namespace eng
