/*
 * Turns a star choice into lit stars and one of two button groups, then handles the answer.
 * Declining resets the play count and hides the panel; both ways of rating go through
 * closeAfterRating(), which also stores the "rated" mark and asks for the store page. RateForkey()
 * reads that mark before closing sets it, since it decides whether keys are given.
 */
#include "game/shell/panelrate.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_ui.h"
#include "game/progress/game_pref.h"
#include "game/services/velko_bridge.h"
#include "game/shell/sound.h"

TRAPLINE_REGISTER(Panelrate) {
    t.field("GroupBlurbutton", &Panelrate::GroupBlurbutton);
    t.field("GroupNormalbutton", &Panelrate::GroupNormalbutton);
    t.field("Starden", &Panelrate::Starden);
    t.method("SetactivePanel", &Panelrate::SetactivePanel);
    t.method("SetActiveStarden", &Panelrate::SetActiveStarden);
    t.method("NoRate", &Panelrate::NoRate);
    t.method("Rate", &Panelrate::Rate);
    t.method("RateForkey", &Panelrate::RateForkey);
}

namespace {

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->setActive(on);
}

void buttonSound() {
    if (Sound* s = Sound::_instance.get()) s->PlaySoundButton();
}

void resetPlayCount() {
    if (GameUI* ui = GameUI::_instance.get()) ui->LevelplayCount = 0;
}

void openStorePage() {
    if (VelkoBridge* bridge = VelkoBridge::instance.get()) bridge->RateGame();
    else eng::log::warning("Panelrate: no service bridge, so no store page to open");
}

}  // namespace

void Panelrate::SetactivePanel(std::string activePanel) {
    for (const auto* group : {&GroupBlurbutton, &GroupNormalbutton})
        if (eng::GameObject* g = group->get()) g->setActive(g->name == activePanel);
}

void Panelrate::SetActiveStarden(int index) {
    setActive(GroupNormalbutton, index >= 4);
    setActive(GroupBlurbutton, index < 4);
    // All stars go out first, so changing from 5 to 2 leaves just the first two lit. The size
    // check stops an index larger than the row from reading past its end.
    for (const auto& star : Starden) setActive(star, false);
    for (int i = 0; i < index && i < static_cast<int>(Starden.size()); ++i) setActive(Starden[static_cast<size_t>(i)], true);
}

void Panelrate::NoRate() {
    buttonSound();
    resetPlayCount();
    gameObject().setActive(false);
}

void Panelrate::Rate() {
    buttonSound();
    closeAfterRating();
}

// Rate() sets the same mark, so a player who rated there first gets no keys here.
void Panelrate::RateForkey() {
    buttonSound();
    // The reward is for the first rating only, however the prompt was reached again.
    if (eng::KeyValueStore::current().getInt("rated", 0) != 0) {
        closeAfterRating();
        return;
    }
    if (GamePref* pref = GamePref::_instance.get()) {
        pref->KeyCount(pref->KeyCount() + kRateReward);
    } else {
        // No key counter in this scene: the reward still goes to the store.
        eng::KeyValueStore& store = eng::KeyValueStore::current();
        // A missing count starts at 0, so the first reward stores 10.
        store.setInt("KeyCount", store.getInt("KeyCount", 0) + kRateReward);
    }
    closeAfterRating();
}

// The mark is stored even when no bridge is there to open the page; that case only logs a warning.
void Panelrate::closeAfterRating() {
    eng::KeyValueStore::current().setInt("rated", 1);
    resetPlayCount();
    openStorePage();
    gameObject().setActive(false);
}
