#pragma once
// Plays one clip at a time through the audio system. Playing cuts what the
// source played before (there is no mixing of effects on one source);
// muting keeps the clip playing silently, so unmuting is heard at once
// without a restart.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
    TRAPLINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    /// Copies what is authored; the copy plays nothing yet.
    AudioSource(const AudioSource& o);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// A different clip cuts the one playing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    /// Starts the clip from its beginning (cutting what plays); no clip: nothing happens.
    void play();
    void stop();
    bool isPlaying() const;

    bool loop() const { return loop_; }
    /// Switched off while looping, the clip ends at the end of the loop in progress.
    void setLoop(bool on);
    bool mute() const { return mute_; }
    void setMute(bool on);
    /// 0 to 1.
    float volume() const { return volume_; }
    void setVolume(float v);
    /// Plays the clip whenever the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    /// The system's handle for this source; 0 until it first played.
    int id() const { return id_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    AudioSystem* system() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    bool playOnAwake_ = false;
    int id_ = 0;
};

}  // namespace eng
