/*
 * Draws the preview for one skin and forwards the action button to the skin button last tapped.
 * ShowPlayer does all the drawing and is called at start, on a tap and after an unlock; it
 * compares with the stored skin in use, so callers must write that first.
 */
#include "game/skins/shop_skins.h"

#include "game/skins/choose_skins.h"
#include "game/skins/skin_pref.h"

namespace {
void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}
// Hides everything before showing one entry, so an index outside the list, such as -1, leaves all
// entries hidden.
void showOnly(const std::vector<eng::Ref<eng::GameObject>>& list, int index) {
    for (const auto& entry : list) setActive(entry, false);
    if (index >= 0 && static_cast<size_t>(index) < list.size()) setActive(list[static_cast<size_t>(index)], true);
}
}  // namespace

void ShopSkins::start() { ShowPlayer(skinPref().CurrentPlayer(), true); }

void ShopSkins::ShowPlayer(int index, bool unlocked) {
    showOnly(Player, index);
    // Cleared for every skin because the two branches for owned skins do not touch the conditions.
    showOnly(DieukienUnlock, -1);
    eng::UISprite* button = ButtonBuy.get();
    if (!unlocked) {
        const bool oneVideo = listHas(GamePref::ReadList("CheckSkinEnough"), index);
        // Locked skin 2 shows entry 2, or entry 7 once CheckSkinEnough holds 2.
        showOnly(DieukienUnlock, oneVideo ? kOneVideoDisplay : index);
        if (button) button->sprite = BasicButton;
    } else if (index == skinPref().CurrentPlayer()) {
        setActive(LabelUse, false);
        setActive(LabelUsed, true);
        if (button) button->sprite = SelectedButton;
    } else {
        setActive(LabelUse, true);
        setActive(LabelUsed, false);
        if (button) button->sprite = BasicButton;
    }
    // An index without a name leaves the previous name standing.
    if (eng::Label* name = LabelNameShow.get())
        if (index >= 0 && static_cast<size_t>(index) < LabelName.size()) name->SetText(LabelName[static_cast<size_t>(index)]);
}

void ShopSkins::UnlockSkin() {
    if (ChooseSkins* chosen = CurrentChooseSkin.get()) chosen->UnlockSkin();
}

void ShopSkins::ShowHideAnimPlayer(bool check) { setActive(KhungShowAnim, check); }

TRAPLINE_REGISTER(ShopSkins) {
    t.field("Player", &ShopSkins::Player);
    t.field("DieukienUnlock", &ShopSkins::DieukienUnlock);
    t.field("LabelUsed", &ShopSkins::LabelUsed);
    t.field("LabelUse", &ShopSkins::LabelUse);
    t.field("KhungShowAnim", &ShopSkins::KhungShowAnim);
    t.field("LabelNameShow", &ShopSkins::LabelNameShow);
    t.field("LabelName", &ShopSkins::LabelName);
    t.field("BasicButton", &ShopSkins::BasicButton);
    t.field("SelectedButton", &ShopSkins::SelectedButton);
    t.field("ButtonBuy", &ShopSkins::ButtonBuy);
    t.method("UnlockSkin", &ShopSkins::UnlockSkin);
    t.method("ShowHideAnimPlayer", &ShopSkins::ShowHideAnimPlayer);
}
