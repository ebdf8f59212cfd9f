// The run summary's view of the skins: the one in use, the owned ones, and
// the reward meter's target and fill, read from the store.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/boot.h"
#include "engine/store/key_value_store.h"
#include "game/progress/game_pref.h"
#include "game/skins/skin_reward.h"

namespace {

const bool kRegistered = [] {
    eng::boot::addSummaryField([](eng::World&, nlohmann::json& j) {
        const eng::KeyValueStore& store = eng::KeyValueStore::current();
        j["skinInUse"] = store.getInt("CurrentPlayer", 0);
        // Repeats say nothing here.
        std::vector<int> owned = GamePref::ReadList("SkinUnlocked");
        std::sort(owned.begin(), owned.end());
        owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
        j["ownedSkins"] = owned;
        const int reward = store.getInt("CurrentSkinReward", 0);
        // 4: no reward skin is left.
        j["skinRewardTarget"] = reward >= 0 && reward <= 2 ? nlohmann::json(reward + 1) : nlohmann::json(nullptr);
        j["skinRewardFill"] = SkinReward::CurrentProgress();
    });
    return true;
}();

}  // namespace
