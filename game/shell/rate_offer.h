#pragma once
// The settings page's way to the rating prompt with its key reward: its button
// shows only while the player has not rated ("rated" is 0), so the ten keys
// for rating can be had once.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class RateOffer : public eng::Component {
    TRAPLINE_COMPONENT(RateOffer)
public:
    /// The button that opens the prompt (bound to GameUI.ShowPanelrate(true) in the scene).
    eng::Ref<eng::GameObject> BtnRate;

    void onEnable() override { Refresh(); }
    /// Rating may happen while the page is open: the button goes at once.
    void update() override { Refresh(); }

private:
    void Refresh();
};
