#pragma once
// Short interface and pickup cues, through one audio source: a new cue cuts
// the one playing. Silent while the effects switch (GamePref.SoundCheck) is 1.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class Sound : public eng::Component {
    TRAPLINE_COMPONENT(Sound)
public:
    /// The current instance; a later duplicate removes itself (its object stays).
    static eng::Ref<Sound> _instance;

    /// The audio source on the same object, looked up at creation.
    eng::Ref<eng::AudioSource> _audio;
    std::shared_ptr<const eng::AudioClip> AudioButton;
    std::shared_ptr<const eng::AudioClip> AudiobuttonOut;
    std::shared_ptr<const eng::AudioClip> AudioEnemyHit;
    std::shared_ptr<const eng::AudioClip> AudioTakeItem;
    std::shared_ptr<const eng::AudioClip> AudioCoin;
    /// Never played here: each pusher plays it on its own source.
    std::shared_ptr<const eng::AudioClip> AudioPush;

    void PlaySoundButton();
    void PlayAudioButtonOut();
    void PlaySoundEnemyHit();
    void PlaySoundTakeItem();
    void PlaySoundTakeCoin();

    void onCreate() override;

private:
    void playCue(const std::shared_ptr<const eng::AudioClip>& clip);
};
