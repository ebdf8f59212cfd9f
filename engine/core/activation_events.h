#pragma once
// Calls bound in data to its object being shown and hidden: a screen's own
// events, e.g. a countdown that runs while the screen is up and stops while a
// panel covers it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_call.h"
#include "engine/core/type_registry.h"

namespace eng {

class ActivationEvents : public Component {
    TRAPLINE_COMPONENT(ActivationEvents)
public:
    /// Run in order each time the object becomes active in the hierarchy.
    std::vector<MethodCall> onShown;
    /// Run in order each time it stops being active (it or a parent was hidden);
    /// not when it goes with its scene.
    std::vector<MethodCall> onHidden;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
