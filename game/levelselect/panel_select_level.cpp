/*
 * Builds the pages of the level screen and handles moving between them and paying keys for levels
 * or whole groups. start creates one GroupLevel page per group; OnCenter scrolls to a page and
 * records it in CurrentGrouplevel, which paging and group payment rely on. A single level is
 * chosen through NameUnlockLevel and paid for in BtnUnlockLevel. A group is paid for in
 * UnlockGroupLevel, but opened only when the glass animation's last event reaches EventControl.
 */
#include "game/levelselect/panel_select_level.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_ui.h"
#include "game/levelselect/group_level.h"
#include "game/levelselect/select_level.h"
#include "game/progress/game_pref.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/velko_bridge.h"
#include "game/shell/sound.h"
#include "game/skins/shop_skins.h"

eng::Ref<PanelSelectLevel> PanelSelectLevel::_instance;

namespace {
void buttonSound() {
    if (Sound* s = Sound::_instance.get()) s->PlaySoundButton();
}
// Flips the object's own flag, so calling it twice restores the first state. A caller that needs a
// panel open must check it first, as offerWhenBuilt does.
void toggle(const eng::Ref<eng::GameObject>& o) {
    if (eng::GameObject* g = o.get()) g->setActive(!g->activeSelf());
}
}  // namespace

// The listener and handler ids are left out of the copy: they belong to registrations made by the
// source object, and a copy holding them would remove those in its own onDestroy.
PanelSelectLevel::PanelSelectLevel(const PanelSelectLevel& o)
    : Component(o),
      PanelkeyShop(o.PanelkeyShop),
      PanelUnlockLevel(o.PanelUnlockLevel),
      PanelUnlockGrouplevel(o.PanelUnlockGrouplevel),
      PanelShopSkins(o.PanelShopSkins),
      CurrentSelectLevel(o.CurrentSelectLevel),
      PrefabGroupLevel(o.PrefabGroupLevel),
      CurrentGrouplevel(o.CurrentGrouplevel),
      GridGrouplevel(o.GridGrouplevel),
      centerOnChild(o.centerOnChild),
      _anim(o._anim),
      BreakMirrors(o.BreakMirrors),
      LabelUnlockGrouplevel(o.LabelUnlockGrouplevel),
      Hinhtronnhungmamauxam(o.Hinhtronnhungmamauxam),
      Hinhtronmauden(o.Hinhtronmauden),
      NextGroup(o.NextGroup),
      nextGroupLevel(o.nextGroupLevel) {}

// Kept in the store, with 0 when never written. BtnUnlockLevel raises it by one per paid level,
// and GroupLevel::CheckTut stops its hints once it passes 1.
int PanelSelectLevel::TotalLevelUnlock() { return eng::KeyValueStore::current().getInt("TotalLevelUnlock", 0); }
void PanelSelectLevel::TotalLevelUnlock(int value) { eng::KeyValueStore::current().setInt("TotalLevelUnlock", value); }

void PanelSelectLevel::onCreate() {
    // An instance already being destroyed does not count, so a new screen can take over from one
    // on its way out.
    if (PanelSelectLevel* other = _instance.get(); other && other != this && !other->destroying()) {
        // A duplicate would answer the scroll view a second time; it leaves nothing behind.
        world().destroy(this);
        return;
    }
    _instance = eng::Ref<PanelSelectLevel>(this);
    if (eng::ScrollView* view = centerOnChild.get()) {
        // The callback holds a Ref instead of this, so a call arriving after the screen is gone
        // finds null and does nothing.
        eng::Ref<PanelSelectLevel> self(this);
        centerListener_ = view->addCenterListener([self](eng::GameObject& obj) {
            if (PanelSelectLevel* p = self.get()) p->OncenterScrollview(obj);
        });
    }
}

// The handler is removed from animHandled_, the animation it was really added to, rather than from
// whatever _anim holds by now. An id of 0 means nothing is registered.
void PanelSelectLevel::onDestroy() {
    if (eng::ScrollView* view = centerOnChild.get(); view && centerListener_) view->removeCenterListener(centerListener_);
    if (eng::SkeletonAnimation* a = animHandled_.get(); a && animHandler_) a->removeHandler(animHandler_);
    centerListener_ = animHandler_ = 0;
}

void PanelSelectLevel::start() {
    eng::Grid* grid = GridGrouplevel.get();
    if (!grid || !PrefabGroupLevel) {
        eng::log::warning("PanelSelectLevel: no grid or page template, no pages built");
        return;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        eng::GameObject* page = world().instantiate(*PrefabGroupLevel, &grid->transform());
        // GroupLevel::start derives its level numbers from IDGroup, so the number is assigned
        // straight after the page is created.
        if (GroupLevel* group = page->getComponent<GroupLevel>()) group->IDGroup = g;
    }
    // One layout pass after the loop places all the pages together.
    grid->reposition();
}

// Searches by IDGroup instead of using the child index, so the order of the grid's children does
// not matter. The result is null until start has built the pages.
GroupLevel* PanelSelectLevel::pageOf(int group) const {
    eng::Grid* grid = GridGrouplevel.get();
    if (!grid) return nullptr;
    eng::Transform& t = grid->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GroupLevel* g = t.child(i).gameObject().getComponent<GroupLevel>();
        if (g && g->IDGroup == group) return g;
    }
    return nullptr;
}

void PanelSelectLevel::OnCenter(eng::GameObject* obj) {
    if (!obj) return;
    if (eng::ScrollView* view = centerOnChild.get()) view->centerOn(obj);
    // An object without a GroupLevel clears the current page, after which Next, Previous and the
    // group payment do nothing.
    CurrentGrouplevel = eng::Ref<GroupLevel>(obj->getComponent<GroupLevel>());
}

// Moves the dark marker onto the dot of the centred page. A page without a dot leaves it in place:
// with five dots, groups 0 to 4 move it and group 5 does not. World positions are used, so marker
// and dots may have different parents.
void PanelSelectLevel::OncenterScrollview(eng::GameObject& obj) {
    GroupLevel* g = obj.getComponent<GroupLevel>();
    eng::GameObject* dark = Hinhtronmauden.get();
    if (!g || !dark || g->IDGroup < 0 || g->IDGroup >= static_cast<int>(Hinhtronnhungmamauxam.size())) return;
    if (eng::GameObject* dot = Hinhtronnhungmamauxam[static_cast<size_t>(g->IDGroup)].get())
        dark->transform().setPosition(dot->transform().position());
}

// The limit is tested on CurrentGrouplevel but the target is counted in NextGroup, so the two must
// agree. From group 2 with NextGroup 2 this goes to group 3, where another press does nothing.
void PanelSelectLevel::BtnNext() {
    GroupLevel* current = CurrentGrouplevel.get();
    if (!current || current->IDGroup > 2) return;
    ++NextGroup;
    if (GroupLevel* next = pageOf(NextGroup)) {
        nextGroupLevel = eng::Ref<GroupLevel>(next);
        OnCenter(&next->gameObject());
    }
}

void PanelSelectLevel::BtnPrevious() {
    GroupLevel* current = CurrentGrouplevel.get();
    // Group 0 is the first page, so NextGroup is not lowered from there.
    if (!current || current->IDGroup <= 0) return;
    --NextGroup;
    if (GroupLevel* previous = pageOf(NextGroup)) {
        nextGroupLevel = eng::Ref<GroupLevel>(previous);
        OnCenter(&previous->gameObject());
    }
}

void PanelSelectLevel::ShowHidePanelKeyshop() {
    buttonSound();
    toggle(PanelkeyShop);
    eng::GameObject* shop = PanelkeyShop.get();
    // Read after the toggle, so it tells the new state; a missing shop counts as closed. The skin
    // shop's player animation gets the opposite value and is hidden while the key shop is open.
    const bool shopShown = shop && shop->activeSelf();
    if (eng::GameObject* skins = PanelShopSkins.get())
        if (ShopSkins* s = skins->getComponent<ShopSkins>()) s->ShowHideAnimPlayer(!shopShown);
    // The main menu opens the key shop as a page of its own (the level screen
    // hidden); closing it there goes back to the menu rather than to nothing.
    if (!shopShown && !gameObject().activeInHierarchy() && GameUI::_instance) GameUI::_instance->SetActiveUI("PanelMain1");
}

void PanelSelectLevel::ShowHideUnlockLevel() {
    buttonSound();
    toggle(PanelUnlockLevel);
}

void PanelSelectLevel::NameUnlockLevel(SelectLevel& level) {
    // BtnUnlockLevel charges for this level, so it must be set before the player can confirm the
    // dialog.
    CurrentSelectLevel = eng::Ref<SelectLevel>(&level);
    if (eng::Label* l = LabelUnlockLevel.get()) l->SetText("Open level " + std::to_string(level.ID) + " for 1 key?");
}

void PanelSelectLevel::OfferLevel(int ID) {
    // Numbers below 1 would break the split into page and slot: for 0 the remainder is -1, which
    // turns into a huge slot once unsigned.
    if (ID < 1) return;
    startRoutine(offerWhenBuilt(ID));
}

eng::Routine PanelSelectLevel::offerWhenBuilt(int ID) {
    // Reverses the numbering in GroupLevel::start: level 32 gives group 31 / 15 = 2 and slot 31 %
    // 15 = 1, the second button of that page.
    const int group = (ID - 1) / GroupLevel::kLevelsPerGroup;
    const size_t slot = static_cast<size_t>((ID - 1) % GroupLevel::kLevelsPerGroup);
    // Looked up afresh on every call, since pages appear while the routine waits. Comparing the ID
    // rejects a button that exists but has not been numbered yet.
    auto button = [&]() -> SelectLevel* {
        GroupLevel* page = pageOf(group);
        SelectLevel* b = page && slot < page->selectlevels.size() ? page->selectlevels[slot].get() : nullptr;
        return b && b->ID == ID ? b : nullptr;
    };
    // A screen opened for the first time builds its pages, numbers their
    // buttons, and 0.1 s later centres group 0 itself: wait for all of that.
    for (int i = 0; i < 120 && !(button() && CurrentGrouplevel); ++i) co_await eng::nextFrame();
    // The wait ends after 120 frames even without success, so both conditions are tested again
    // before use.
    SelectLevel* level = button();
    if (!level || !CurrentGrouplevel) {
        eng::log::warning("PanelSelectLevel: no button for level " + std::to_string(ID));
        co_return;
    }
    NextGroup = group;  // Next and Previous go on from the page shown
    // The page cannot be null here: button() has just found the level through it, and the routine
    // has not paused since.
    OnCenter(&pageOf(group)->gameObject());
    NameUnlockLevel(*level);
    // ShowHideUnlockLevel toggles, so calling it on an open dialog would close it.
    if (eng::GameObject* dialog = PanelUnlockLevel.get(); dialog && !dialog->activeSelf()) ShowHideUnlockLevel();
}

void PanelSelectLevel::ShowHideUnlockGroupLevel() {
    buttonSound();
    toggle(PanelUnlockGrouplevel);
}

void PanelSelectLevel::ShowHidePanelShopSkin() {
    buttonSound();
    toggle(PanelShopSkins);
}

void PanelSelectLevel::BtnUnlockLevel() {
    SelectLevel* level = CurrentSelectLevel.get();
    if (!level) {
        eng::log::info("PanelSelectLevel: no level button chosen to unlock");
        return;
    }
    if (!SelectLevel::IsBuilt(level->ID)) {
        // Nothing to play behind it yet: the key stays with the player.
        eng::log::info("Level " + std::to_string(level->ID) + " is not built yet; no key spent");
        ShowHideUnlockLevel();
        return;
    }
    GamePref* pref = GamePref::_instance.get();
    if (!pref) return;
    // With no keys the shop is toggled and nothing is spent; CurrentSelectLevel stays set, so the
    // same level can be confirmed later.
    if (pref->KeyCount() <= 0) {
        ShowHidePanelKeyshop();
        return;
    }
    // One key pays for the level. With 3 keys and a total of 4, this leaves 2 keys and a total of
    // 5, and the event logged below is Total_LevelUnlock_5 because the total is raised first.
    pref->KeyCount(pref->KeyCount() - 1);
    level->UnlockLevel();
    TotalLevelUnlock(TotalLevelUnlock() + 1);
    ShowHideUnlockLevel();
    if (VelkoBridge* bridge = VelkoBridge::instance.get())
        bridge->LogEvent("Total_LevelUnlock_" + std::to_string(TotalLevelUnlock()));
}

void PanelSelectLevel::UnlockGroupLevel() {
    GroupLevel* group = CurrentGrouplevel.get();
    GamePref* pref = GamePref::_instance.get();
    if (!group || !pref) return;
    if (!group->HasBuiltLevel()) {
        eng::log::info("Level group " + std::to_string(group->IDGroup) + " has no built level yet; no key spent");
        ShowHideUnlockGroupLevel();
        return;
    }
    // Having exactly the price is enough: at a price of 10, 9 keys lead to the shop and 10 keys
    // leave 0.
    if (pref->KeyCount() < group->PriceKeyToUnlock) {
        ShowHidePanelKeyshop();
        return;
    }
    pref->KeyCount(pref->KeyCount() - group->PriceKeyToUnlock);
    if (eng::GameObject* b = group->BtnUnlock.get()) b->setActive(false);
    if (eng::SkeletonAnimation* anim = _anim.get()) {
        anim->gameObject().setActive(true);
        // The handler of an earlier unlock is removed first; otherwise each event would run
        // EventControl twice and the last one would draw two levels.
        if (eng::SkeletonAnimation* old = animHandled_.get(); old && animHandler_) old->removeHandler(animHandler_);
        eng::Ref<PanelSelectLevel> self(this);
        // Added before the animation is set, so its first events are not missed.
        animHandler_ = anim->addEventHandler([self](eng::SkeletonAnimation&, const eng::AnimationEvent& e) {
            if (PanelSelectLevel* p = self.get()) p->EventControl(e);
        });
        animHandled_ = eng::Ref<eng::SkeletonAnimation>(anim);
        anim->setAnimation(0, "animation", false);
    }
    ShowHideUnlockGroupLevel();
}

// Event names are matched exactly and others are ignored. The three nut events show mirrors 0 to 2
// in turn; the closing event opens the group and then hides the mirrors and the animation.
void PanelSelectLevel::EventControl(const eng::AnimationEvent& e) {
    if (e.name == "nut_01") {
        ShowBreakMirror(0);
    } else if (e.name == "nut_02") {
        ShowBreakMirror(1);
    } else if (e.name == "nut_03") {
        ShowBreakMirror(2);
    } else if (e.name == "End_Breaktheglass") {
        if (GroupLevel* g = CurrentGrouplevel.get()) g->UnlockGroup();
        for (auto& m : BreakMirrors)
            if (eng::GameObject* o = m.get()) o->setActive(false);
        if (eng::SkeletonAnimation* anim = _anim.get()) anim->gameObject().setActive(false);
    }
}

// Hides every mirror before showing one, so at most one of them is visible; an index outside the
// list leaves all hidden.
void PanelSelectLevel::ShowBreakMirror(int i) {
    for (auto& m : BreakMirrors)
        if (eng::GameObject* o = m.get()) o->setActive(false);
    if (i >= 0 && i < static_cast<int>(BreakMirrors.size()))
        if (eng::GameObject* o = BreakMirrors[static_cast<size_t>(i)].get()) o->setActive(true);
}

void PanelSelectLevel::WatchVideoToAddKey() {
    buttonSound();
    IronSourceBridge* ads = IronSourceBridge::instance.get();
    if (!ads) {
        eng::log::info("PanelSelectLevel: no ad bridge, no video");
        return;
    }
    // The callback captures nothing and looks up GamePref when it runs, so it works even if this
    // screen has gone by then. It adds one key.
    ads->ShowRewarAdsIron({[] {
                              if (GamePref* pref = GamePref::_instance.get()) pref->KeyCount(pref->KeyCount() + 1);
                          }},
                          {});
}

// CurrentSelectLevel, CurrentGrouplevel and nextGroupLevel are not registered as fields; they are
// filled while the screen runs.
TRAPLINE_REGISTER(PanelSelectLevel) {
    t.field("PanelkeyShop", &PanelSelectLevel::PanelkeyShop);
    t.field("PanelUnlockLevel", &PanelSelectLevel::PanelUnlockLevel);
    t.field("LabelUnlockLevel", &PanelSelectLevel::LabelUnlockLevel);
    t.field("PanelUnlockGrouplevel", &PanelSelectLevel::PanelUnlockGrouplevel);
    t.field("PanelShopSkins", &PanelSelectLevel::PanelShopSkins);
    t.field("PrefabGroupLevel", &PanelSelectLevel::PrefabGroupLevel);
    t.field("GridGrouplevel", &PanelSelectLevel::GridGrouplevel);
    t.field("centerOnChild", &PanelSelectLevel::centerOnChild);
    t.field("_anim", &PanelSelectLevel::_anim);
    t.field("BreakMirrors", &PanelSelectLevel::BreakMirrors);
    t.field("LabelUnlockGrouplevel", &PanelSelectLevel::LabelUnlockGrouplevel);
    t.field("Hinhtronnhungmamauxam", &PanelSelectLevel::Hinhtronnhungmamauxam);
    t.field("Hinhtronmauden", &PanelSelectLevel::Hinhtronmauden);
    t.field("NextGroup", &PanelSelectLevel::NextGroup);
    t.method("ShowHidePanelKeyshop", &PanelSelectLevel::ShowHidePanelKeyshop);
    t.method("BtnUnlockLevel", &PanelSelectLevel::BtnUnlockLevel);
    t.method("ShowHideUnlockLevel", &PanelSelectLevel::ShowHideUnlockLevel);
    t.method("OfferLevel", &PanelSelectLevel::OfferLevel);
    t.method("UnlockGroupLevel", &PanelSelectLevel::UnlockGroupLevel);
    t.method("ShowHideUnlockGroupLevel", &PanelSelectLevel::ShowHideUnlockGroupLevel);
    t.method("WatchVideoToAddKey", &PanelSelectLevel::WatchVideoToAddKey);
    t.method("BtnNext", &PanelSelectLevel::BtnNext);
    t.method("BtnPrevious", &PanelSelectLevel::BtnPrevious);
    t.method("ShowHidePanelShopSkin", &PanelSelectLevel::ShowHidePanelShopSkin);
}
