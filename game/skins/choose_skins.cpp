/*
 * Works out whether a skin is owned and carries out the ways to gain it. The stored SkinUnlocked
 * list is what counts: CheckUnlock derives Unlocked and the padlock from it on enabling and after
 * each Unlock. SelectSkin hands this button to the shop, whose action button then calls UnlockSkin
 * here. Video rewards arrive in continuations, which unlock first and then have the shop redraw.
 */
#include "game/skins/choose_skins.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/game_pref.h"
#include "game/services/iron_source_bridge.h"
#include "game/shell/sound.h"
#include "game/skins/shop_skins.h"
#include "game/skins/skin_pref.h"

void ChooseSkins::onEnable() {
    CheckUnlock();
    // Needs the CheckUnlock above, which brings Unlocked up to date with the store.
    if (LevelCompleted <= 0 || Unlocked) return;
    const int done = skinPref().LevelCompleted();
    if (done >= LevelCompleted) {
        Unlock();
        return;
    }
    // Replaces the video count CheckUnlock may just have written: with 3 of 10 levels done the
    // label shows 3/10.
    if (LabelWatchVideo)
        LabelWatchVideo->SetText("通过 " + std::to_string(done) + "/" + std::to_string(LevelCompleted) + " 关卡");
}

void ChooseSkins::CheckUnlock() {
    // Skin 0 and AlwaysUnlocked skins count as owned even when the stored list lacks them.
    if (listHas(GamePref::ReadList("SkinUnlocked"), ID) || ID == 0 || AlwaysUnlocked) {
        Unlocked = true;
        eng::log::info(gameObject().name);
        if (Lock) Lock->setActive(false);
        return;
    }
    Unlocked = false;
    if (Lock) Lock->setActive(true);
    if (WatchVideo > 0 && LabelWatchVideo)
        LabelWatchVideo->SetText(std::to_string(skinPref().WatchVideoToUnlockSpiderman()) + "/" +
                                 std::to_string(WatchVideo));
}

// The list has to be written before CheckUnlock, which reads it back; in the other order the
// button would stay locked until its next enabling.
void ChooseSkins::Unlock() {
    std::vector<int> owned = GamePref::ReadList("SkinUnlocked");
    owned.push_back(ID);
    GamePref::WriteList("SkinUnlocked", owned);
    skinPref().CurrentPlayer(ID);
    CheckUnlock();
    eng::log::info("Unlock Nhan vat");
    // The meter's own target, got another way: the meter counts as full and
    // moves on at its next showing.
    if (ID == skinPref().CurrentSkinReward() + 1) eng::KeyValueStore::current().setFloat("CurrentProgress", 100);
}

void ChooseSkins::SelectSkin() {
    if (Sound::_instance) Sound::_instance->PlaySoundButton();
    ShopSkins* shop = shopSkins.get();
    if (!shop) return;
    // Set for locked and owned skins alike, since the shop's UnlockSkin forwards to whichever
    // button is stored here.
    shop->CurrentChooseSkin = this;
    shop->ShowPlayer(ID, Unlocked);
}

void ChooseSkins::UnlockSkin() {
    if (Sound::_instance) Sound::_instance->PlaySoundButton();
    GamePref& pref = skinPref();
    if (Unlocked) {
        pref.CurrentPlayer(ID);
        if (ShopSkins* shop = shopSkins.get()) shop->ShowPlayer(ID, true);
        return;
    }
    // The continuations may run frames later; the button may be gone by then.
    eng::Ref<ChooseSkins> self(this);
    IronSourceBridge* ads = IronSourceBridge::instance.get();
    // Tested before keys and video counts, so a skin the reward meter filled for costs one video
    // whatever its other prices are.
    if (listHas(GamePref::ReadList("CheckSkinEnough"), ID)) {
        if (!ads) return;
        ads->ShowRewarAdsIron({[self] {
                                  ChooseSkins* me = self.get();
                                  if (!me) return;
                                  me->Unlock();
                                  if (ShopSkins* shop = me->shopSkins.get()) shop->ShowPlayer(me->ID, me->Unlocked);
                              }},
                              {});
        return;
    }
    if (Key > 0 && pref.KeyCount() >= Key) {
        pref.KeyCount(pref.KeyCount() - Key);
        Unlock();
    }
    if (WatchVideo <= 0 || !ads) return;
    ads->ShowRewarAdsIron({[self] {
                              ChooseSkins* me = self.get();
                              if (!me) return;
                              GamePref& p = skinPref();
                              // The count is a single stored preference, not one per skin. With
                              // WatchVideo 3 and a stored 1, this video stores 2 and shows 2/3;
                              // the next stores 3 and goes on to Unlock.
                              int watched = p.WatchVideoToUnlockSpiderman();
                              if (watched >= me->WatchVideo) return;
                              p.WatchVideoToUnlockSpiderman(++watched);
                              if (watched < me->WatchVideo) {
                                  if (me->LabelWatchVideo)
                                      me->LabelWatchVideo->SetText(std::to_string(watched) + "/" +
                                                                   std::to_string(me->WatchVideo));
                                  return;
                              }
                              me->Unlock();
                              // Runs after Unlock, so the shop is given the new value of Unlocked
                              // and draws the skin as in use.
                              if (ShopSkins* shop = me->shopSkins.get()) shop->ShowPlayer(me->ID, me->Unlocked);
                          }},
                          {});
}

TRAPLINE_REGISTER(ChooseSkins) {
    t.field("shopSkins", &ChooseSkins::shopSkins);
    t.field("ID", &ChooseSkins::ID);
    t.field("Lock", &ChooseSkins::Lock);
    t.field("Unlocked", &ChooseSkins::Unlocked);
    t.field("Key", &ChooseSkins::Key);
    t.field("WatchVideo", &ChooseSkins::WatchVideo);
    t.field("LevelCompleted", &ChooseSkins::LevelCompleted);
    t.field("LabelWatchVideo", &ChooseSkins::LabelWatchVideo);
    t.field("AlwaysUnlocked", &ChooseSkins::AlwaysUnlocked);
    t.method("SelectSkin", &ChooseSkins::SelectSkin);
    t.method("UnlockSkin", &ChooseSkins::UnlockSkin);
}
