/*
 * Draws a level button from two stored number lists and decides what a tap on it does. CheckUnlock
 * turns the lists into the flags, sprite and label; start, onEnable and UnlockLevel all go through
 * it, so the look follows the store. ChooseLevel branches on Unlocked: a locked button hands
 * itself to PanelSelectLevel's dialog, while an open one first rolls for a jump and then asks
 * GameplayControl to start the level.
 */
#include "game/levelselect/select_level.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/levelselect/group_level.h"
#include "game/levelselect/panel_select_level.h"
#include "game/progress/game_pref.h"
#include "game/shell/sound.h"

namespace {
bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
constexpr int kLevelCount = 70;
}  // namespace

void SelectLevel::onCreate() { Sprite = eng::Ref<eng::UISprite>(getComponent<eng::UISprite>()); }

void SelectLevel::start() {
    gameObject().name = "Level " + std::to_string(ID);
    if (LabelLevel) LabelLevel->SetText(std::to_string(ID));
    if (ID > kLevelCount) gameObject().setActive(false);
    CheckUnlock();
}

void SelectLevel::onEnable() { invoke("CheckUnlock", 0.1f); }

// Level 1 sits in slot 0, so with 3 slots level 3 reads slot 2 and level 4 is refused before
// indexing. Without a GameplayControl no level counts as built.
bool SelectLevel::IsBuilt(int level) {
    GameplayControl* play = GameplayControl::_instance.get();
    // An empty slot is a level still to come, like one past the end.
    return play && level >= 1 && level <= static_cast<int>(play->PrefabsMap.size()) &&
           play->PrefabsMap[static_cast<size_t>(level - 1)] != nullptr;
}

int SelectLevel::JumpChance(int level) {
    if (level <= 3) return 0;
    if (level == 4) return 5;
    if (level == 5) return 10;
    if (level == 6) return 15;
    return 20;
}

// The flags are only raised here, so an ID that leaves a list does not lower its flag. The [0]
// read for an absent list matches no level from 1 up, hence the separate test that opens level 1.
void SelectLevel::CheckUnlock() {
    if (ID == 1 || contains(GamePref::ReadList("LevelUnLock"), ID)) Unlocked = true;
    if (contains(GamePref::ReadList("LevelPass"), ID)) Passed = true;
    if (Sprite) Sprite->sprite = Unlocked ? (Passed ? Pass : Unlock) : Lock;
    if (LabelLevel) LabelLevel->gameObject().setActive(Unlocked);
}

// Rereads the list before appending, so unlocks stored earlier survive the write. It takes no key
// itself, and a second call adds a duplicate, which the lookup tolerates.
void SelectLevel::UnlockLevel() {
    std::vector<int> list = GamePref::ReadList("LevelUnLock");
    list.push_back(ID);
    GamePref::WriteList("LevelUnLock", list);
    CheckUnlock();
}

void SelectLevel::ChooseLevel() {
    if (Sound::_instance) Sound::_instance->PlaySoundButton();
    if (!Unlocked) {
        PanelSelectLevel* screen = PanelSelectLevel::_instance.get();
        if (!screen) {
            eng::log::info("Level " + std::to_string(ID) + " is locked");
            return;
        }
        // The tutorial gives way once the player starts unlocking levels.
        if (PanelSelectLevel::TotalLevelUnlock() <= 2) {
            for (GroupLevel* g : world().findAll<GroupLevel>())
                if (g->IDGroup == 0) g->ShowHideHand(false);
        }
        screen->ShowHideUnlockLevel();
        screen->NameUnlockLevel(*this);
        return;
    }
    rdTile = JumpChance(ID);
    eng::Random& random = world().random();
    // Level 5 has a chance of 10, so rolls 1 to 10 jump; a chance of 0 lies below the lowest roll.
    // The jump is decided before IsBuilt, so the button of an unbuilt level can jump too.
    if (random.range(1, 101) <= rdTile) {
        const int y = random.range(-400, 400);
        const int x = random.range(-700, 400);
        transform().setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        return;
    }
    GameplayControl* play = GameplayControl::_instance.get();
    if (!play) return;
    if (!IsBuilt(ID)) {
        eng::log::info("Level " + std::to_string(ID) + " is not built yet");
        return;
    }
    play->PlayTweenSelectLevel(ID);
    play->CurrentIDLevel = ID;
    // Starts are counted only while "rated" is 0.
    if (eng::KeyValueStore::current().getInt("rated", 0) == 0 && GameUI::_instance) ++GameUI::_instance->LevelplayCount;
}

TRAPLINE_REGISTER(SelectLevel) {
    t.field("ID", &SelectLevel::ID);
    t.field("Lock", &SelectLevel::Lock);
    t.field("Unlock", &SelectLevel::Unlock);
    t.field("Pass", &SelectLevel::Pass);
    t.field("LabelLevel", &SelectLevel::LabelLevel);
    t.field("Unlocked", &SelectLevel::Unlocked);
    t.field("Passed", &SelectLevel::Passed);
    t.method("ChooseLevel", &SelectLevel::ChooseLevel);
    t.method("UnlockLevel", &SelectLevel::UnlockLevel);
    t.method("CheckUnlock", &SelectLevel::CheckUnlock);
}
