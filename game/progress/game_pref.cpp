/*
 * Puts typed accessors over the key-value store and keeps no copy of the values, so a read sees
 * the latest write whoever made it. Plain numbers go straight to the store, while lists pass
 * through ReadList and WriteList, which use the pref_list text form. The key count also has a
 * label, refreshed by its setter. The list functions are static and work without an instance, as
 * the level buttons use them.
 */
#include "game/progress/game_pref.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/pref_list.h"

eng::Ref<GamePref> GamePref::_instance;

TRAPLINE_REGISTER(GamePref) {
    t.field("LabelKeycount", &GamePref::LabelKeycount);
    t.field("ListPlayer", &GamePref::ListPlayer);
}

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::current(); }

// Every list starts life as [0]: skin 0 owned, group 0 paid.
constexpr const char* kAbsentList = "0";

}  // namespace

// The first instance keeps the role; a later one asks for its own destruction and returns before
// it can replace _instance.
void GamePref::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(this);
        return;
    }
    _instance = this;
}

// Writing the count back to itself fills the label at startup. On a fresh store this also creates
// the key with 0.
void GamePref::start() { KeyCount(KeyCount()); }

// Damage is found by encoding the decoded list again and comparing the texts: "0-x-3" decodes to
// [0, 3], which encodes to "0-3", so a warning is logged. Leading zeros differ as well: "03" comes
// back as "3". The stored text is left as it was, so the warning returns at each read until the
// list is rewritten.
std::vector<int> GamePref::ReadList(const std::string& key) {
    const std::string text = store().getString(key, kAbsentList);
    std::vector<int> list = decodePrefList(text);
    if (encodePrefList(list).value_or("") != text)
        eng::log::warning("GamePref: \"" + key + "\" holds \"" + text + "\", not numbers joined by -; read as \"" +
                          encodePrefList(list).value_or("") + "\"");
    return list;
}

// Replaces the whole text, so adding an entry means reading the list, appending and writing it
// back. A list cannot be emptied this way.
void GamePref::WriteList(const std::string& key, const std::vector<int>& list) {
    const std::optional<std::string> text = encodePrefList(list);
    if (!text) {
        // An empty list keeps the previous text; a negative number has no text form
        // and would read back as other numbers.
        if (!list.empty()) eng::log::error("GamePref: \"" + key + "\" cannot hold a negative number; not written");
        return;
    }
    store().setString(key, *text);
}

int GamePref::SoundCheck() { return store().getInt("SoundCheck", 0); }
void GamePref::SoundCheck(int value) { store().setInt("SoundCheck", value); }
int GamePref::MusicCheck() { return store().getInt("MusicCheck", 0); }
void GamePref::MusicCheck(int value) { store().setInt("MusicCheck", value); }

int GamePref::KeyCount() const { return store().getInt("KeyCount", 0); }
// The label shows the count read back from the store, not the argument. Code that writes
// "KeyCount" to the store directly leaves the label stale; without a label only the store changes.
void GamePref::KeyCount(int value) {
    store().setInt("KeyCount", value);
    if (eng::Label* label = LabelKeycount.get()) label->text = std::to_string(KeyCount());
}

int GamePref::CurrentPlayer() const { return store().getInt("CurrentPlayer", 0); }
void GamePref::CurrentPlayer(int value) { store().setInt("CurrentPlayer", value); }
int GamePref::WatchVideoToUnlockSpiderman() const { return store().getInt("WatchVideoToUnlockSpiderman", 0); }
void GamePref::WatchVideoToUnlockSpiderman(int value) { store().setInt("WatchVideoToUnlockSpiderman", value); }
int GamePref::LevelCompleted() const { return store().getInt("LevelCompleted", 0); }
void GamePref::LevelCompleted(int value) { store().setInt("LevelCompleted", value); }

// Each call decodes the text afresh and returns a separate list, so changing the result has no
// effect until it is passed to the setter.
std::vector<int> GamePref::LevelUnLock() const { return ReadList("LevelUnLock"); }
void GamePref::LevelUnLock(const std::vector<int>& value) { WriteList("LevelUnLock", value); }
std::vector<int> GamePref::LevelPass() const { return ReadList("LevelPass"); }
void GamePref::LevelPass(const std::vector<int>& value) { WriteList("LevelPass", value); }
std::vector<int> GamePref::GroupLevelUnlock() const { return ReadList("GroupLevelUnlock"); }
void GamePref::GroupLevelUnlock(const std::vector<int>& value) { WriteList("GroupLevelUnlock", value); }
std::vector<int> GamePref::SkinUnlocked() const { return ReadList("SkinUnlocked"); }
void GamePref::SkinUnlocked(const std::vector<int>& value) { WriteList("SkinUnlocked", value); }
std::vector<int> GamePref::CheckSkinEnough() const { return ReadList("CheckSkinEnough"); }
void GamePref::CheckSkinEnough(const std::vector<int>& value) { WriteList("CheckSkinEnough", value); }

int GamePref::CurrentSkinReward() const { return store().getInt("CurrentSkinReward", 0); }
void GamePref::CurrentSkinReward(int value) { store().setInt("CurrentSkinReward", value); }
