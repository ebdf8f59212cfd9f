/*
 * Offers the stored point once per component and carries out the player's answer. Both start() and
 * Continue() ask offerable(), so a point that stops being usable while the dialog is open is not
 * acted on. Continue() hands the point to GameplayControl and runs its revive sequence; ToLevels()
 * discards it first.
 */
#include "game/assist/resume_offer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/assist/resume_point.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/progress/assist_pref.h"
#include "game/shell/sound.h"

TRAPLINE_REGISTER(ResumeOffer) {
    t.field("Dialog", &ResumeOffer::Dialog);
    t.field("Question", &ResumeOffer::Question);
    t.field("QuestionText", &ResumeOffer::QuestionText);
    t.method("Continue", &ResumeOffer::Continue);
    t.method("ToLevels", &ResumeOffer::ToLevels);
}

namespace {

// Levels count from 1 and PrefabsMap from 0: level 12 needs at least 12 entries and uses entry 11.
// stored() refuses levels below 1, so the index cannot go negative.
std::optional<ResumePoint> offerable() {
    if (!AssistPref::isOn(AssistOption::Resume)) return std::nullopt;
    auto point = ResumePoint::stored();
    const GameplayControl* g = GameplayControl::_instance.get();
    // A level this build does not hold cannot be carried on.
    if (!point || !g || point->level > static_cast<int>(g->PrefabsMap.size()) || !g->PrefabsMap[point->level - 1])
        return std::nullopt;
    return point;
}

void hide(const eng::Ref<eng::GameObject>& o) {
    if (eng::GameObject* d = o.get()) d->setActive(false);
}

}  // namespace

void ResumeOffer::start() {
    // Only when the app starts: the page's later openings offer nothing.
    if (offered_) return;
    // Set before the check, so a start that finds nothing to offer also uses up the one chance.
    offered_ = true;
    auto point = offerable();
    if (!point) {
        hide(Dialog);
        return;
    }
    std::string text = QuestionText;
    // 7 is the length of "{level}". A text without it is shown unchanged.
    if (const size_t at = text.find("{level}"); at != std::string::npos)
        text.replace(at, 7, std::to_string(point->level));
    if (eng::Label* l = Question.get()) l->text = text;
    if (eng::GameObject* d = Dialog.get()) d->setActive(true);
    eng::log::info("Offering to carry on with level " + std::to_string(point->level));
}

void ResumeOffer::Continue() {
    hide(Dialog);
    if (Sound* s = Sound::_instance.get()) s->PlaySoundButton();
    auto point = offerable();
    GameplayControl* g = GameplayControl::_instance.get();
    if (!point || !g) return;
    // The point is in place before DelayRevive() starts the sequence. Without a stored boss
    // position, OldPosSuperBossX keeps its value.
    g->CurrentIDLevel = point->level;
    g->lastPosOnGround = point->position;
    if (point->superBossX) g->OldPosSuperBossX = *point->superBossX;
    g->DelayRevive();
}

void ResumeOffer::ToLevels() {
    hide(Dialog);
    ResumePoint::clear();
    if (GameUI* ui = GameUI::_instance.get()) ui->BtnPlay();
}
