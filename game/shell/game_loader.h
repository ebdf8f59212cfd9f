#pragma once
// The "Loading" scene: wipes the store once per installation, then loads
// "Game" while its label counts up the percentage.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"

class GameLoader : public eng::Component {
    TRAPLINE_COMPONENT(GameLoader)
public:
    eng::Ref<eng::Label> TextPercent;

    void start() override;
    /// Loads the scene after a second of real time, showing the progress.
    void LoadYourAsyncScene(std::string sceneName);

    /// The label's text for a load progress of 0..1: 0.9 and more read 100%.
    static std::string PercentText(float progress);

private:
    eng::Routine loadYourAsyncScene(std::string sceneName);
};
