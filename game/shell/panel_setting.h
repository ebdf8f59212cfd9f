#pragma once
// The settings page: the sound and music switches. Each switch has two faces
// (on and off); the panel holds no state and reads the stored switches every
// time it opens. 1 in GamePref.SoundCheck / MusicCheck means off.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class PanelSetting : public eng::Component {
    TRAPLINE_COMPONENT(PanelSetting)
public:
    /// Faces of the sound switch; their names must differ.
    eng::Ref<eng::GameObject> OnSound, Offsound;
    /// Faces of the music switch; their names must differ.
    eng::Ref<eng::GameObject> OnMusic, OffMusic;

    /// Each of OnSound, Offsound is active exactly when its name is `activePanel`.
    void SetactiveBtnSound(std::string activePanel);
    /// Each of OnMusic, OffMusic is active exactly when its name is `activePanel`.
    void SetactiveBtnMusic(std::string activePanel);
    /// Flips the effects switch and shows its new face (no button sound).
    void BtnSound();
    /// Flips the music switch, shows its new face and mutes or unmutes the music at once.
    void BtnMusic();

    void onEnable() override;
};
