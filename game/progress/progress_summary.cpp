// The run summary's view of the player's progress: keys and the levels
// unlocked and passed, read from the store so it reads the same in any scene.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/boot.h"
#include "engine/store/key_value_store.h"
#include "game/progress/game_pref.h"

namespace {

// Level numbers start at 1: the lists' leading 0 and repeats say nothing here.
nlohmann::json levels(const char* key) {
    std::vector<int> list = GamePref::ReadList(key);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    list.erase(std::remove(list.begin(), list.end(), 0), list.end());
    return list;
}

const bool kRegistered = [] {
    eng::boot::addSummaryField([](eng::World&, nlohmann::json& j) {
        j["keys"] = eng::KeyValueStore::current().getInt("KeyCount", 0);
        j["unlockedLevels"] = levels("LevelUnLock");
        j["passedLevels"] = levels("LevelPass");
    });
    return true;
}();

}  // namespace
