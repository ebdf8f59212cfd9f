/*
 * Shows and flips two stored switches through pairs of face objects. A tap stores the opposite
 * value and then activates the matching face by name; the music switch also has the Music instance
 * apply the change.
 */
#include "game/shell/panel_setting.h"

#include "game/progress/game_pref.h"
#include "game/shell/music.h"

TRAPLINE_REGISTER(PanelSetting) {
    t.field("OnSound", &PanelSetting::OnSound);
    t.field("Offsound", &PanelSetting::Offsound);
    t.field("OnMusic", &PanelSetting::OnMusic);
    t.field("OffMusic", &PanelSetting::OffMusic);
    t.method("SetactiveBtnSound", &PanelSetting::SetactiveBtnSound);
    t.method("SetactiveBtnMusic", &PanelSetting::SetactiveBtnMusic);
    t.method("BtnSound", &PanelSetting::BtnSound);
    t.method("BtnMusic", &PanelSetting::BtnMusic);
}

namespace {

std::string nameOf(const eng::Ref<eng::GameObject>& o) { return o ? o->name : std::string(); }

void showOnly(std::initializer_list<const eng::Ref<eng::GameObject>*> faces, const std::string& name) {
    // The list holds pointers, so the references are not copied; an empty one is skipped.
    for (const auto* face : faces)
        if (eng::GameObject* o = face->get()) o->setActive(o->name == name);
}

}  // namespace

void PanelSetting::SetactiveBtnSound(std::string activePanel) { showOnly({&OnSound, &Offsound}, activePanel); }

void PanelSetting::SetactiveBtnMusic(std::string activePanel) { showOnly({&OnMusic, &OffMusic}, activePanel); }

void PanelSetting::BtnSound() {
    // A stored value other than 0, even 2, counts as off and goes to 0 (on); 0 goes to 1.
    if (GamePref::SoundCheck() != 0) {
        GamePref::SoundCheck(0);
        SetactiveBtnSound(nameOf(OnSound));
    } else {
        GamePref::SoundCheck(1);
        SetactiveBtnSound(nameOf(Offsound));
    }
}

void PanelSetting::BtnMusic() {
    if (GamePref::MusicCheck() != 0) {
        GamePref::MusicCheck(0);
        SetactiveBtnMusic(nameOf(OnMusic));
    } else {
        GamePref::MusicCheck(1);
        SetactiveBtnMusic(nameOf(OffMusic));
    }
    // Has to follow the store: CheckOnOffMusic() reads the value back and would otherwise apply
    // the old one.
    if (Music* music = Music::_instance.get()) music->CheckOnOffMusic();
}

void PanelSetting::onEnable() {
    // Any value but 0 shows the off face, as the toggles treat it.
    SetactiveBtnSound(nameOf(GamePref::SoundCheck() != 0 ? Offsound : OnSound));
    SetactiveBtnMusic(nameOf(GamePref::MusicCheck() != 0 ? OffMusic : OnMusic));
}
