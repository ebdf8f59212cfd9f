/*
 * Keeps one shared instance and sends each Play call through playCue, the one place where the
 * effects switch, the audio source and the clip are checked.
 */
#include "game/shell/sound.h"

#include "engine/core/world.h"
#include "game/progress/game_pref.h"

eng::Ref<Sound> Sound::_instance;

TRAPLINE_REGISTER(Sound) {
    t.field("AudioButton", &Sound::AudioButton);
    t.field("AudiobuttonOut", &Sound::AudiobuttonOut);
    t.field("AudioEnemyHit", &Sound::AudioEnemyHit);
    t.field("AudioTakeItem", &Sound::AudioTakeItem);
    t.field("AudioCoin", &Sound::AudioCoin);
    t.field("AudioPush", &Sound::AudioPush);
    t.method("PlaySoundButton", &Sound::PlaySoundButton);
    t.method("PlayAudioButtonOut", &Sound::PlayAudioButtonOut);
    t.method("PlaySoundEnemyHit", &Sound::PlaySoundEnemyHit);
    t.method("PlaySoundTakeItem", &Sound::PlaySoundTakeItem);
    t.method("PlaySoundTakeCoin", &Sound::PlaySoundTakeCoin);
}

// The comparison with this keeps the current instance from destroying itself if it is already
// registered.
void Sound::onCreate() {
    if (_instance && _instance.get() != this)
        world().destroy(this);
    else
        _instance = this;
    _audio = getComponent<eng::AudioSource>();
}

void Sound::playCue(const std::shared_ptr<const eng::AudioClip>& clip) {
    // Read at each cue, so a flipped switch takes effect from the next cue; one already playing
    // runs on.
    if (GamePref::SoundCheck() == 1) return;
    eng::AudioSource* audio = _audio.get();
    // Without a clip the method returns before setClip, so the playing cue is not cut.
    if (!audio || !clip) return;
    audio->setClip(clip);
    audio->play();
}

void Sound::PlaySoundButton() { playCue(AudioButton); }
void Sound::PlayAudioButtonOut() { playCue(AudiobuttonOut); }
void Sound::PlaySoundEnemyHit() { playCue(AudioEnemyHit); }
void Sound::PlaySoundTakeItem() { playCue(AudioTakeItem); }
void Sound::PlaySoundTakeCoin() { playCue(AudioCoin); }
