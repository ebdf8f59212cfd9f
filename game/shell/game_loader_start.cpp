/*
 * Drives the start of the game as a chain of routines on one object: the splash wait, the load of
 * "Loading", then the request for the start-up ad. The private routines await one another, which
 * keeps these steps in order, while the public loading methods start a routine and do not wait for
 * it. The chain goes on after its first scene is replaced, so the object has to outlive that
 * scene.
 */
#include "game/shell/game_loader_start.h"

#include "engine/core/world.h"
#include "game/services/velko_bridge.h"
#include "game/shell/scene_switch.h"

eng::Ref<GameLoaderStart> GameLoaderStart::instance;

TRAPLINE_REGISTER(GameLoaderStart) {
    t.method("ToMenuSceneGame", &GameLoaderStart::ToMenuSceneGame);
    t.method("SplashToLoading", &GameLoaderStart::SplashToLoading);
    t.method("LoadingToMenu", &GameLoaderStart::LoadingToMenu);
    t.method("LoadSceneLoading", &GameLoaderStart::LoadSceneLoading);
    t.method("LoadSceneMenu", &GameLoaderStart::LoadSceneMenu);
    t.method("LoadScene", &GameLoaderStart::LoadScene);
    t.method("MenuScene", &GameLoaderStart::MenuScene);
    t.method("LoadYourAsyncScene", &GameLoaderStart::LoadYourAsyncScene);
}

void GameLoaderStart::start() {
    // A first scene loaded again must not boot the game a second time.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = eng::Ref<GameLoaderStart>(this);
    // Only a root can outlive its scene.
    gameObject().transform().setParent(nullptr, true);
    // Must be set before the chain begins: otherwise the scene change would take this object and
    // its routine along, and the ad request would not be reached.
    gameObject().setPersistent(true);
    ToMenuSceneGame();
}

void GameLoaderStart::ToMenuSceneGame() { startRoutine(toMenuSceneGame()); }
void GameLoaderStart::SplashToLoading() { startRoutine(splashToLoading()); }
void GameLoaderStart::LoadingToMenu() { LoadYourAsyncScene("GamePlay"); }
void GameLoaderStart::LoadSceneLoading() { LoadYourAsyncScene("Loading"); }
void GameLoaderStart::LoadSceneMenu() { LoadYourAsyncScene("Menu"); }
void GameLoaderStart::LoadScene(std::string sceneName) { LoadYourAsyncScene(std::move(sceneName)); }
void GameLoaderStart::MenuScene() {}
void GameLoaderStart::LoadYourAsyncScene(std::string sceneName) { startRoutine(loadYourAsyncScene(std::move(sceneName))); }

eng::Routine GameLoaderStart::toMenuSceneGame() {
    co_await eng::wait(kSplashSeconds);
    co_await splashToLoading();
}

eng::Routine GameLoaderStart::splashToLoading() {
    co_await loadYourAsyncScene("Loading");
    // Reached when the load is done, or straight away if none could begin. Without a bridge no ad
    // is requested.
    if (VelkoBridge* bridge = VelkoBridge::instance.get()) bridge->ShowAdsOnStartUp();
}

eng::Routine GameLoaderStart::loadYourAsyncScene(std::string sceneName) {
    // Null means there is nothing to wait for. Otherwise the shared pointer held here keeps the
    // load object alive between the per-frame checks.
    std::shared_ptr<eng::SceneLoad> load = shell::beginSceneLoad(world(), sceneName);
    if (!load) co_return;
    while (!load->isDone()) co_await eng::nextFrame();
}
