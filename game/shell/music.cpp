/*
 * Switches one audio source between clips and mutes it according to the stored setting. onCreate()
 * settles the instance and finds the source, then start() applies the switch; the clip changes
 * leave the mute alone. Without a source on the object these calls do nothing.
 */
#include "game/shell/music.h"

#include "engine/core/world.h"
#include "game/progress/game_pref.h"

eng::Ref<Music> Music::_instance;

TRAPLINE_REGISTER(Music) {
    t.field("_MusicMainmenu", &Music::_MusicMainmenu);
    t.field("_Win", &Music::_Win);
    t.field("_Lose", &Music::_Lose);
    t.field("_MusicBG", &Music::_MusicBG);
    t.method("CheckOnOffMusic", &Music::CheckOnOffMusic);
    t.method("ChangeMusicBg", &Music::ChangeMusicBg);
}

void Music::onCreate() {
    if (_instance && _instance.get() != this)
        world().destroy(this);
    else
        _instance = this;
    _audio = getComponent<eng::AudioSource>();
}

void Music::start() {
    if (_instance.get() == this) CheckOnOffMusic();
}

void Music::CheckOnOffMusic() {
    if (eng::AudioSource* audio = _audio.get()) audio->setMute(GamePref::MusicCheck() == 1);
}

void Music::ChangeSoundtrack(std::shared_ptr<const eng::AudioClip> clip) {
    eng::AudioSource* audio = _audio.get();
    if (!audio) return;
    audio->setClip(std::move(clip));
    audio->play();
    // Clears the looping that ChangeMusicBg() may have left on, so the clip ends by itself.
    audio->setLoop(false);
}

void Music::ChangeMusicBg() {
    eng::AudioSource* audio = _audio.get();
    // No track to choose from: whatever plays goes on.
    if (!audio || _MusicBG.empty()) return;
    const int index = world().random().range(0, static_cast<int>(_MusicBG.size()));
    audio->setLoop(true);
    audio->setClip(_MusicBG[static_cast<size_t>(index)]);
    audio->play();
}
