#pragma once
// The start-up overlay ("tap to start"). The first one lives for the whole
// process (it survives scene loads); a later copy destroys its own object.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class HiddenStarterPanel : public eng::Component {
    TRAPLINE_COMPONENT(HiddenStarterPanel)
public:
    /// The current instance.
    static eng::Ref<HiddenStarterPanel> instance;

    /// The overlay itself.
    eng::Ref<eng::GameObject> panelStarter;

    /// Hides the overlay.
    void HiddenStarter();

    void start() override;
};
