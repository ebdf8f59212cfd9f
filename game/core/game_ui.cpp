/*
 * Shows and hides the game scene's panels and reacts to their buttons. The SetActive methods pass
 * a panel's name to setActiveSet, which leaves on just the panels of one set that bear it, so
 * views, menu pages and result panels switch independently. Lose and Win combine that with the
 * death count or win booking in GameplayControl, the music and an interstitial request. BtnPause
 * and Resume work through the world's time scale. Singletons such as Sound and Music are looked up
 * at the moment of use and skipped when absent.
 */
#include "game/core/game_ui.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"
#include "game/core/gameplay_control.h"
#include "game/progress/assist_pref.h"
#include "game/progress/game_pref.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"
#include "game/shell/music.h"
#include "game/shell/sound.h"
#include "platform/consent_client.h"

eng::Ref<GameUI> GameUI::_instance;

TRAPLINE_REGISTER(GameUI) {
    t.field("PanelLose", &GameUI::PanelLose);
    t.field("PanelWin", &GameUI::PanelWin);
    t.field("BtnNextLevel", &GameUI::BtnNextLevel);
    t.field("PanelMainmenu", &GameUI::PanelMainmenu);
    t.field("PanelIngame", &GameUI::PanelIngame);
    t.field("PanelMain1", &GameUI::PanelMain1);
    t.field("PanelSetting", &GameUI::PanelSetting);
    t.field("PanelShopkey", &GameUI::PanelShopkey);
    t.field("PanelSelectLevel", &GameUI::PanelSelectLevel);
    t.field("PanelPause", &GameUI::PanelPause);
    t.field("PanelrateToReward", &GameUI::PanelrateToReward);
    t.field("PanelRateNokey", &GameUI::PanelRateNokey);
    t.field("btnGDPR", &GameUI::btnGDPR);
    t.field("Pos", &GameUI::Pos);
    t.field("ButtonPause", &GameUI::ButtonPause);
    t.field("ButtonIngame", &GameUI::ButtonIngame);
    t.field("OldPos", &GameUI::OldPos);
    t.field("LevelplayCount", &GameUI::LevelplayCount);
    t.method("SetActivePanel", &GameUI::SetActivePanel);
    t.method("SetActivePanelUI", &GameUI::SetActivePanelUI);
    t.method("SetActiveUI", &GameUI::SetActiveUI);
    t.method("Lose", &GameUI::Lose);
    t.method("Win", &GameUI::Win);
    t.method("BtnPlay", &GameUI::BtnPlay);
    t.method("BtnSetting", &GameUI::BtnSetting);
    t.method("BtnBack", &GameUI::BtnBack);
    t.method("BtnPause", &GameUI::BtnPause);
    t.method("Resume", &GameUI::Resume);
    t.method("ShowPanelrate", &GameUI::ShowPanelrate);
    t.method("ShowHideButtonIngame", &GameUI::ShowHideButtonIngame);
    t.method("ShowPrivacyOptionsForm", &GameUI::ShowPrivacyOptionsForm);
}

namespace {

// Yields a panel's name for the SetActive methods; an unset reference gives an empty name instead
// of a null dereference.
std::string nameOf(const eng::Ref<eng::GameObject>& o) { return o ? o->name : std::string(); }

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->setActive(on);
}

void buttonSound() {
    if (Sound* s = Sound::_instance.get()) s->PlaySoundButton();
}

void askInterstitial() {
    // No close handler: the bridge's own pacing decides whether one shows.
    if (IronSourceBridge* ads = IronSourceBridge::instance.get()) ads->ShowInterAdsIron();
}

}  // namespace

void GameUI::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}

// With no bridge, or with its flag unset, the privacy button is switched off here, whatever state
// the scene gave it.
void GameUI::start() {
    const VelkoBridge* bridge = VelkoBridge::instance.get();
    setActive(btnGDPR, bridge && bridge->isHaveGDPR);
}

void GameUI::update() {
    // Developer keys: hide the controls for recordings, and bring them back.
    const eng::Input* input = world().system<eng::Input>();
    if (!input) return;
    if (input->pressed(eng::Key::O)) ShowHideButtonIngame(false);
    if (input->pressed(eng::Key::P)) ShowHideButtonIngame(true);
}

// Sets each panel both ways in one pass, so the previous one goes off as the new one comes on. A
// name that matches none turns the whole set off; unset references are skipped.
void GameUI::setActiveSet(const std::vector<eng::Ref<eng::GameObject>>& set, const std::string& name) {
    for (const auto& panel : set)
        if (eng::GameObject* g = panel.get()) g->setActive(g->name == name);
}

void GameUI::SetActivePanel(std::string activePanel) { setActiveSet({PanelLose, PanelWin}, activePanel); }

void GameUI::SetActivePanelUI(std::string activePanel) { setActiveSet({PanelMainmenu, PanelIngame}, activePanel); }

void GameUI::SetActiveUI(std::string activePanel) {
    setActiveSet({PanelMain1, PanelSetting, PanelShopkey, PanelSelectLevel}, activePanel);
}

void GameUI::Lose() {
    // This may be null: the lose panel still appears, but no death is counted and no advertisement
    // is asked for.
    GameplayControl* play = GameplayControl::_instance.get();
    if (play) play->DeathCount(play->DeathCount() + 1);
    SetActivePanel(nameOf(PanelLose));
    if (GamePref::SoundCheck() == 0)
        if (Music* music = Music::_instance.get()) music->ChangeSoundtrack(music->_Lose);
    // Losing the very first level never brings an advertisement.
    if (play && play->CurrentIDLevel > 1) askInterstitial();
}

void GameUI::Win() {
    GameplayControl* play = GameplayControl::_instance.get();
    if (play) play->Playerwin();
    // With 12 levels built, winning level 12 asks IsBuilt(13), which is false, so the button is
    // hidden; an empty slot in the list hides it as well.
    setActive(BtnNextLevel, play && play->IsBuilt(play->CurrentIDLevel + 1));
    SetActivePanel(nameOf(PanelWin));
    // The jingle follows the music switch only (the music source's mute), not the effects switch.
    if (Music* music = Music::_instance.get()) music->ChangeSoundtrack(music->_Win);
    // Level 0 stands for a missing GameplayControl; it fails the level > 1 test, so no rating
    // prompt appears.
    const int level = play ? play->CurrentIDLevel : 0;
    if (eng::KeyValueStore::current().getInt("rated", 0) == 0 && level > 1) setActive(PanelRateNokey, true);
    // Level 7 is logged as Completed_Level_007.
    if (VelkoBridge* bridge = VelkoBridge::instance.get())
        bridge->LogEvent("Completed_Level_" + GameplayControl::MordifyNumber(level));
    askInterstitial();
}

void GameUI::BtnPlay() {
    // The level screen builds its pages itself when its page becomes active.
    SetActiveUI(nameOf(PanelSelectLevel));
    buttonSound();
}

void GameUI::BtnSetting() {
    SetActiveUI(nameOf(PanelSetting));
    buttonSound();
}

void GameUI::BtnBack() {
    SetActiveUI(nameOf(PanelMain1));
    if (Sound* s = Sound::_instance.get()) s->PlayAudioButtonOut();
}

void GameUI::BtnPause() {
    buttonSound();
    // The draw runs from 0 to 9: 3 to 9 pause, 0 to 2 move the button. It takes from the world's
    // shared generator, which SelectLevel reseeds for each level, so a press also shifts the later
    // draws.
    const int r = world().random().range(0, 10);
    if (r > 2) {
        world().time().setTimeScale(0);
        setActive(PanelPause, true);
        return;
    }
    // The trick: the button runs to one of its other two places instead.
    Listrd.clear();
    // From place 1 the candidates are 0 and 2; a draw of 1 picks the second, so OldPos becomes 2.
    // Leaving out the current place means the new index differs from the old one.
    for (int i = 0; i < 3; ++i)
        if (i != OldPos) Listrd.push_back(i);
    OldPos = Listrd[static_cast<size_t>(world().random().range(0, static_cast<int>(Listrd.size())))];
    eng::GameObject* button = ButtonPause.get();
    // The size check guards against a Pos list shorter than three; without a place the button
    // stays where it is.
    eng::GameObject* place = static_cast<size_t>(OldPos) < Pos.size() ? Pos[static_cast<size_t>(OldPos)].get() : nullptr;
    if (button && place) button->transform().setPosition(place->transform().position());
}

void GameUI::Resume() {
    // The chosen play speed comes back rather than a plain 1, which would drop the assist setting
    // at the first pause.
    world().time().setTimeScale(AssistPref::playTimeScale());
    setActive(PanelPause, false);
    buttonSound();
}

void GameUI::ShowPanelrate(bool havereward) { setActive(havereward ? PanelrateToReward : PanelRateNokey, true); }

void GameUI::ShowHideButtonIngame(bool check) {
    for (const auto& b : ButtonIngame) setActive(b, check);
}

void GameUI::ShowPrivacyOptionsForm() {
    eng::log::info("Showing privacy options form.");
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) {
        eng::log::warning("GameUI: no advertising client in this run; no privacy options form");
        return;
    }
    // The handler only logs, so it may safely outlive this panel.
    hub->services().consent().showPrivacyOptionsForm([](const std::optional<platform::ConsentError>& error) {
        if (error) eng::log::error("Error showing privacy options form with error: " + error->message);
    });
}
