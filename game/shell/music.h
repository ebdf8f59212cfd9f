#pragma once
// Background tracks and jingles, through one audio source: a jingle replaces
// the track and plays once, a background track loops. The music switch
// (GamePref.MusicCheck) mutes the source, so tracks still change silently.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class Music : public eng::Component {
    TRAPLINE_COMPONENT(Music)
public:
    /// The current instance; a later duplicate removes itself (its object stays).
    static eng::Ref<Music> _instance;

    /// The audio source on the same object, looked up at creation.
    eng::Ref<eng::AudioSource> _audio;
    std::shared_ptr<const eng::AudioClip> _MusicMainmenu;
    std::shared_ptr<const eng::AudioClip> _Win;
    std::shared_ptr<const eng::AudioClip> _Lose;
    /// In-level tracks; one is chosen at random per level start.
    std::vector<std::shared_ptr<const eng::AudioClip>> _MusicBG;

    /// Mutes the source exactly when MusicCheck is 1; clip and position stay.
    void CheckOnOffMusic();
    /// Plays `clip` once, replacing what plays.
    void ChangeSoundtrack(std::shared_ptr<const eng::AudioClip> clip);
    /// Loops a random track of _MusicBG (an empty list leaves the music as it is).
    void ChangeMusicBg();

    void onCreate() override;
    void start() override;
};
