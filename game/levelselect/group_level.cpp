/*
 * Runs one page of level buttons. start numbers the buttons from IDGroup, so the level screen must
 * set that first, and chooses between the normal and the announcement content. Paying for a group
 * begins in ChooseUnlock, passes through PanelSelectLevel's dialog and animation, and returns to
 * UnlockGroup, which stores the group and draws a level. The tutorial hints are worked out anew
 * from the stored lists whenever the page is enabled.
 */
#include "game/levelselect/group_level.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/levelselect/panel_select_level.h"
#include "game/levelselect/select_level.h"
#include "game/progress/game_pref.h"

namespace {
bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
constexpr float kHandAbove = 80;    // where a hand stands over its button
constexpr float kHandBobTo = 50;    // the low point of its bobbing
// Buttons numbered above this do not count as playable: group 4 with 15 buttons runs from 61 to
// 75, and HasBuiltLevel ignores 71 to 75.
constexpr int kLevelCount = 70;
}  // namespace

// Button numbers follow from list order: in group 2 the button at index 3 becomes 3 + 15 * 2 + 1 =
// 34. Reordering selectlevels therefore changes which level each button stands for.
void GroupLevel::start() {
    CheckUnlock();
    if (IDGroup <= kLastLevelGroup) {
        for (size_t i = 0; i < selectlevels.size(); ++i)
            if (SelectLevel* b = selectlevels[i].get()) b->ID = static_cast<int>(i) + kLevelsPerGroup * IDGroup + 1;
        if (eng::GameObject* c = ComingSoon.get()) c->setActive(false);
    } else if (eng::GameObject* b = Basic.get()) {
        b->setActive(false);
    }
    invoke("DelayOncenter", 0.1f);
}

void GroupLevel::onEnable() {
    // Puts back buttons that jumped away while the page was shown.
    if (eng::Grid* g = GridLevel.get()) g->reposition();
    invoke("CheckTut", 0.1f);
}

// Unlocked is a copy of what the store says, so it has to be refreshed after the list is written,
// as UnlockGroup does.
void GroupLevel::CheckUnlock() { Unlocked = contains(GamePref::ReadList("GroupLevelUnlock"), IDGroup); }

// Centring group 0 also makes it PanelSelectLevel's current page, which offerWhenBuilt waits for.
// Groups 1 and 2 overwrite any authored price here; the other groups keep theirs.
void GroupLevel::DelayOncenter() {
    switch (IDGroup) {
    case 0:
        if (PanelSelectLevel* screen = PanelSelectLevel::_instance.get()) screen->OnCenter(&gameObject());
        break;
    case 1:
    case 2:
        PriceKeyToUnlock = IDGroup == 1 ? 10 : 15;
        if (eng::Label* l = LabeltextPrice.get()) l->SetText(std::to_string(PriceKeyToUnlock));
        break;
    default:
        break;
    }
}

void GroupLevel::ChooseUnlock() {
    PanelSelectLevel* screen = PanelSelectLevel::_instance.get();
    if (!screen) return;
    // The dialog's confirmation charges whatever CurrentGrouplevel points to, so this page must be
    // recorded before the dialog appears.
    screen->CurrentGrouplevel = eng::Ref<GroupLevel>(this);
    if (eng::Label* l = screen->LabelUnlockGrouplevel.get())
        l->SetText("You will lost " + std::to_string(PriceKeyToUnlock) + " keys");
    screen->ShowHideUnlockGroupLevel();
}

// UnlockGroupLevel asks this before taking keys. Null buttons are skipped, and an empty page gives
// false.
bool GroupLevel::HasBuiltLevel() const {
    if (IDGroup > kLastLevelGroup) return false;
    return std::any_of(selectlevels.begin(), selectlevels.end(), [](const eng::Ref<SelectLevel>& b) {
        return b && b->ID <= kLevelCount && SelectLevel::IsBuilt(b->ID);
    });
}

// The group is stored before the draw, so it stays unlocked even when an empty page, a null button
// or an unbuilt level means that no level is granted.
void GroupLevel::UnlockGroup() {
    std::vector<int> list = GamePref::ReadList("GroupLevelUnlock");
    list.push_back(IDGroup);
    GamePref::WriteList("GroupLevelUnlock", list);
    CheckUnlock();
    if (selectlevels.empty()) return;
    const int index = world().random().range(0, static_cast<int>(selectlevels.size()));
    SelectLevel* drawn = selectlevels[static_cast<size_t>(index)].get();
    if (!drawn) return;
    if (drawn->ID <= kLevelCount && !SelectLevel::IsBuilt(drawn->ID)) {
        // An open button that could not start would look like a fault.
        eng::log::info("Level group " + std::to_string(IDGroup) + " drew level " + std::to_string(drawn->ID) +
                       ", not built yet: nothing granted");
        return;
    }
    drawn->UnlockLevel();
}

void GroupLevel::ClearHand() {
    eng::GameObject* parent = ParentHand.get();
    if (!parent) return;
    eng::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) world().destroy(&t.child(i).gameObject());
}

// Old hands are removed for both values of check, so callers must spawn new hands after this call,
// not before.
void GroupLevel::ShowHideHand(bool check) {
    ClearHand();
    if (eng::GameObject* text = TextTut.get()) text->setActive(check);
}

eng::GameObject* GroupLevel::spawnHand(const SelectLevel& button) {
    eng::GameObject* parent = ParentHand.get();
    if (!HandClick || !parent) return nullptr;
    eng::GameObject* hand = world().instantiate(*HandClick, &parent->transform());
    // The button's local position is reused under ParentHand, so the hand stands over the button
    // only while both parents share the same origin and scale.
    const eng::Vec3 at = button.transform().localPosition();
    hand->transform().setLocalPosition({at.x, at.y + kHandAbove, at.z});
    hand->setActive(true);
    return hand;
}

void GroupLevel::CheckTut() {
    if (IDGroup != 0) return;
    const std::vector<int> pass = GamePref::ReadList("LevelPass");
    const std::vector<int> unlocked = GamePref::ReadList("LevelUnLock");
    const int total = PanelSelectLevel::TotalLevelUnlock();
    // With level 1 passed and level 2 still closed, one hand points at the second button, index 1,
    // and the text stays hidden.
    if (contains(pass, 1) && total <= 1 && !contains(unlocked, 2)) {
        ShowHideHand(false);
        if (selectlevels.size() > 1 && selectlevels[1]) spawnHand(*selectlevels[1]);
    }
    // If both conditions hold, this one wins, because ShowHideHand clears the hand placed above.
    // Hands then go over index 2 onwards, which is level 3 and up.
    if (contains(pass, 2) && total <= 1) {
        ShowHideHand(true);
        for (size_t i = 2; i < selectlevels.size(); ++i) {
            SelectLevel* b = selectlevels[i].get();
            if (!b) continue;
            eng::GameObject* hand = spawnHand(*b);
            if (!hand) continue;
            // The template's tween has fixed end points, so each copy gets its own: for a button
            // at y 100 the hand moves between 180 and 150.
            if (auto* tween = hand->getComponent<eng::TweenPosition>()) {
                const eng::Vec3 at = b->transform().localPosition();
                tween->from = {at.x, at.y + kHandAbove, at.z};
                tween->to = {at.x, at.y + kHandBobTo, at.z};
            }
        }
    }
}

// start and onEnable pass DelayOncenter and CheckTut to invoke as strings, so those names must
// stay the same here and there.
TRAPLINE_REGISTER(GroupLevel) {
    t.field("Unlocked", &GroupLevel::Unlocked);
    t.field("IDGroup", &GroupLevel::IDGroup);
    t.field("selectlevels", &GroupLevel::selectlevels);
    t.field("Lock", &GroupLevel::Lock);
    t.field("BtnUnlock", &GroupLevel::BtnUnlock);
    t.field("HandClick", &GroupLevel::HandClick);
    t.field("TextTut", &GroupLevel::TextTut);
    t.field("ParentHand", &GroupLevel::ParentHand);
    t.field("PriceKeyToUnlock", &GroupLevel::PriceKeyToUnlock);
    t.field("LabeltextPrice", &GroupLevel::LabeltextPrice);
    t.field("Basic", &GroupLevel::Basic);
    t.field("ComingSoon", &GroupLevel::ComingSoon);
    t.field("GridLevel", &GroupLevel::GridLevel);
    t.method("ChooseUnlock", &GroupLevel::ChooseUnlock);
    t.method("UnlockGroup", &GroupLevel::UnlockGroup);
    t.method("CheckUnlock", &GroupLevel::CheckUnlock);
    t.method("DelayOncenter", &GroupLevel::DelayOncenter);
    t.method("CheckTut", &GroupLevel::CheckTut);
    t.method("ClearHand", &GroupLevel::ClearHand);
}
