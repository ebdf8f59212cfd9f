#pragma once
// Plays the audio sources' clips. Every play is kept on a clock of unscaled
// game time (the frame clock, virtual in headless runs): a non-looping clip
// ends after its length, a looping one when stopped, cut or switched to
// non-looping (at the end of the loop in progress). That bookkeeping decides
// isPlaying in a window and headless alike; in a window the mixer also makes
// the sound, one mixer channel per source. The device opens after the first
// frame, off the way to the first picture; what is playing by then starts on it
// as it opens. Tests read the history of plays.
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class World;
class AudioSource;
struct AudioClip;
class MixerOutput;

enum class AudioBackend {
    Silent,  // headless: plays on the clock only
    Mixer,   // SDL2_mixer on the audio device
};

/// One play of a clip on a source.
struct AudioPlay {
    int source = 0;          // AudioSource::id()
    std::string sourceName;  // its object's name
    std::string clip;
    /// Audio clock seconds; `end` is -1 while it plays.
    double start = 0, end = -1;
    /// Follow the source while this play is current.
    bool loop = false;
    bool muted = false;
    float volume = 1;
    bool mutedAtStart = false;
    bool playing() const { return end < 0; }
};

class AudioSystem : public System {
public:
    /// Registers the "clip" asset loader on `world`. Mixer opens the device at
    /// the second frame and falls back to Silent (with a log line) when none opens.
    AudioSystem(World& world, AudioBackend wanted);
    ~AudioSystem() override;

    /// Mixer once the device is open; Silent before that and when none opened.
    AudioBackend backend() const { return mixer_ ? AudioBackend::Mixer : AudioBackend::Silent; }
    /// Opens the device now if it is still to open (what the second frame does);
    /// true when sounds reach one.
    bool openDevice();
    /// Seconds of unscaled game time since the system started.
    double now() const { return now_; }

    /// Plays so far, oldest first (the oldest finished ones beyond kHistory are dropped).
    const std::deque<AudioPlay>& plays() const { return plays_; }
    static constexpr size_t kHistory = 10000;
    std::vector<const AudioPlay*> playsOf(const AudioSource& source) const;
    /// The most recent play of `source`, or of any source playing `clip`; null when none.
    const AudioPlay* lastPlay(const AudioSource& source) const;
    const AudioPlay* lastPlayOf(const std::string& clip) const;

    /// The mixer is sounding `source`'s channel (a muted one counts); false when silent.
    bool deviceBusy(const AudioSource& source) const;

    /// The app went to the background (true) or came back: the device pauses; the
    /// clock stands still anyway while no frames run.
    void setPaused(bool paused);

    void beginFrame(World& world) override;

private:
    friend class AudioSource;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        size_t record = 0;  // plays_[record - dropped_]
        double end = 0;   // when the current play runs out
        bool active = false;
        int channel = -1;
        bool mixerLoops = false;  // how the mixer was told to play it
    };
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    void play(AudioSource& s);
    void stop(AudioSource& s);
    bool isPlaying(const AudioSource& s) const;
    void loopChanged(AudioSource& s);
    void levelChanged(AudioSource& s);  // mute or volume
    void release(AudioSource& s);
    Voice& voice(AudioSource& s);
    AudioPlay& record(const Voice& v) { return plays_[v.record - dropped_]; }
    void finish(Voice& v, double at);

    std::unordered_map<int, Voice> voices_;
    std::deque<AudioPlay> plays_;
    size_t dropped_ = 0;
    void startOnDevice(Voice& v, const AudioSource* s);

    std::unique_ptr<MixerOutput> mixer_;
    bool deviceWanted_ = false;
    bool paused_ = false;
    int framesBegun_ = 0;
    double now_ = 0;
    int nextId_ = 1;
};

}  // namespace eng
