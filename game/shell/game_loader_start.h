#pragma once
// The first scene's driver: holds the splash for eight seconds while the
// service objects start up, then loads "Loading" and asks for the start-up
// app-open ad. Lives for the whole process once it is the current instance.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class GameLoaderStart : public eng::Component {
    TRAPLINE_COMPONENT(GameLoaderStart)
public:
    static eng::Ref<GameLoaderStart> instance;
    /// Seconds of game time the splash stays (8).
    static constexpr float kSplashSeconds = 8.0f;

    void start() override;

    // Each starts a routine on this component and returns at once.
    void ToMenuSceneGame();
    void SplashToLoading();
    void LoadingToMenu();
    void LoadSceneLoading();
    void LoadSceneMenu();
    void LoadScene(std::string sceneName);
    void MenuScene();
    void LoadYourAsyncScene(std::string sceneName);

private:
    eng::Routine toMenuSceneGame();
    eng::Routine splashToLoading();
    eng::Routine loadYourAsyncScene(std::string sceneName);
};
