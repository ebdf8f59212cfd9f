/*
 * Holds a source's playback settings and forwards play, stop and level changes to the world's
 * AudioSystem, which tracks what is playing. Setters store the new value before notifying, because
 * the system reads it back from the source. In a world without an AudioSystem the settings still
 * change, but nothing plays.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace eng {

// id_ is left out and stays 0, so the copy gets its own voice on its first play instead of taking
// over the original's.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip_(o.clip_), loop_(o.loop_), mute_(o.mute_), volume_(o.volume_), playOnAwake_(o.playOnAwake_) {}

AudioSystem* AudioSource::system() const { return world().system<AudioSystem>(); }

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    if (auto* s = system()) s->play(*this);
}

void AudioSource::stop() {
    if (auto* s = system()) s->stop(*this);
}

bool AudioSource::isPlaying() const {
    auto* s = system();
    return s && s->isPlaying(*this);
}

void AudioSource::setLoop(bool on) {
    if (on == loop_) return;
    loop_ = on;
    if (auto* s = system()) s->loopChanged(*this);
}

void AudioSource::setMute(bool on) {
    if (on == mute_) return;
    mute_ = on;
    if (auto* s = system()) s->levelChanged(*this);
}

void AudioSource::setVolume(float v) {
    // Clamped before the comparison: 1.5 on a source already at 1 changes nothing and never
    // reaches the system.
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == volume_) return;
    volume_ = v;
    if (auto* s = system()) s->levelChanged(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

// Gives up the voice and its channel, which stop() keeps for the next play.
void AudioSource::onDestroy() {
    if (auto* s = system()) s->release(*this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("loop", &AudioSource::loop_);
    t.field("mute", &AudioSource::mute_);
    t.field("volume", &AudioSource::volume_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
}

TRAPLINE_REGISTER(AudioSource) { AudioSource::describe(t); }

}  // namespace eng
