#include "game/shell/game_loader.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/shell/scene_switch.h"

TRAPLINE_REGISTER(GameLoader) {
    t.field("TextPercent", &GameLoader::TextPercent);
    t.method("LoadYourAsyncScene", &GameLoader::LoadYourAsyncScene);
}

namespace {
constexpr const char* kPrefix = "加载中 ... ";
constexpr const char* kFirstRunKey = "Molandau";
}  // namespace

void GameLoader::start() {
    eng::KeyValueStore& store = eng::KeyValueStore::current();
    // A fresh install starts from a clean store, whatever the splash wrote.
    if (store.getInt(kFirstRunKey, 0) == 0) {
        store.deleteAll();
        store.setInt(kFirstRunKey, 1);
    }
    LoadYourAsyncScene("Game");
    world().time().setTimeScale(1.0f);
}

std::string GameLoader::PercentText(float progress) {
    if (progress >= 0.9f) return std::string(kPrefix) + "100%";
    // Halves go to the even neighbour (12.5 reads 12).
    const long percent = std::lrintf(progress * 100.0f);
    return kPrefix + std::to_string(percent) + "%";
}

void GameLoader::LoadYourAsyncScene(std::string sceneName) { startRoutine(loadYourAsyncScene(std::move(sceneName))); }

eng::Routine GameLoader::loadYourAsyncScene(std::string sceneName) {
    if (TextPercent) TextPercent->SetText(std::string(kPrefix) + "0%");
    co_await eng::waitReal(1.0f);
    std::shared_ptr<eng::SceneLoad> load = shell::beginSceneLoad(world(), sceneName);
    if (!load) co_return;
    // This object goes with the old scene when the new one replaces it.
    while (!load->isDone()) {
        if (TextPercent) TextPercent->SetText(PercentText(load->progress()));
        co_await eng::nextFrame();
    }
}
