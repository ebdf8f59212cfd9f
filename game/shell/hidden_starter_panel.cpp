/*
 * Keeps one overlay object across scenes and hides it on request. When the level option is given,
 * a system added at boot makes that request instead of a tap: it looks for the current panel at
 * the end of each frame, hides the overlay once and then stays idle.
 */
#include "game/shell/hidden_starter_panel.h"

#include "engine/core/boot.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "game/services/service_hub.h"

eng::Ref<HiddenStarterPanel> HiddenStarterPanel::instance;

TRAPLINE_REGISTER(HiddenStarterPanel) {
    t.field("panelStarter", &HiddenStarterPanel::panelStarter);
    t.method("HiddenStarter", &HiddenStarterPanel::HiddenStarter);
}

void HiddenStarterPanel::start() {
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    keepAcrossScenes(gameObject());
}

void HiddenStarterPanel::HiddenStarter() {
    if (eng::GameObject* o = panelStarter.get()) o->setActive(false);
}

namespace {

// --level goes straight into a level: nobody is there to tap the overlay away.
class SkipStarter : public eng::System {
public:
    void endFrame(eng::World&) override {
        if (done_) return;
        // The instance is empty until the panel's start() has run, so earlier frames just try
        // again later.
        if (HiddenStarterPanel* p = HiddenStarterPanel::instance.get()) {
            p->HiddenStarter();
            done_ = true;
        }
    }

private:
    bool done_ = false;
};

const bool kBooted = [] {
    eng::boot::addHook(71, "starter overlay", [](eng::World& world, const eng::BootOptions& options) {
        if (options.extra.count("level")) world.addSystem(std::make_unique<SkipStarter>());
    });
    return true;
}();

}  // namespace
