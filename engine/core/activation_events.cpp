#include "engine/core/activation_events.h"

#include "engine/core/game_object.h"

namespace eng {

namespace {
void runAll(const std::vector<MethodCall>& calls) {
    // A copy: a call may hide or rebind this very object.
    const auto bound = calls;
    for (const MethodCall& c : bound) c.invoke();
}
}  // namespace

void ActivationEvents::onEnable() { runAll(onShown); }

void ActivationEvents::onDisable() {
    // Being destroyed is not being hidden: the targets may be going too.
    if (destroying() || gameObject().destroying()) return;
    runAll(onHidden);
}

TRAPLINE_REGISTER(ActivationEvents) {
    t.field("onShown", &ActivationEvents::onShown);
    t.field("onHidden", &ActivationEvents::onHidden);
}

}  // namespace eng
