/*
 * Holds a world's foreground or background state and passes each change on to the registered
 * listeners. A boot hook installs the system, and the "background" script action drives the same
 * switch without a window: it lets go of the input, goes to the background, moves the clock on and
 * comes back.
 */
#include "engine/app/app_lifecycle.h"

#include <charconv>
#include <string>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace eng {

// Ids count up and are not reused, so an old id cannot remove a later listener.
int AppLifecycle::addListener(Listener listener) {
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
}

void AppLifecycle::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AppLifecycle::setBackground(bool background) {
    if (background == background_) return;
    // Set before the listeners run, so inBackground() already gives them the new state.
    background_ = background;
    log::info(background ? "app went to the background" : "app returned to the foreground");
    // Because the loop runs over a copy, a listener removed by another one during the loop is
    // still called this time, and one added during it waits for the next change.
    const auto listeners = listeners_;  // a listener may remove itself
    for (const auto& l : listeners) l.fn(background);
}

AppLifecycle& installAppLifecycle(World& world) {
    // Calling this again returns the system already there instead of adding a second one.
    if (auto* a = world.system<AppLifecycle>()) return *a;
    return *world.addSystem(std::make_unique<AppLifecycle>());
}

namespace {

bool parseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // The whole text must be the number: "5s" uses one of two characters and is refused. Text
        // that is no number makes stod throw, which ends in false as well.
        return used == s.size() && out > 0 && out < 1e6;
    } catch (...) {
        return false;
    }
}

const bool kBooted = [] {
    boot::addHook(15, "app lifecycle", [](World& world, const BootOptions&) { installAppLifecycle(world); });
    // The app leaves for SECONDS of real time and comes back within one frame:
    // no frames run and no game time passes meanwhile, as in a window.
    InputScript::addAction("background", {[](const std::vector<std::string>& args) -> std::string {
                                              double s = 0;
                                              if (args.size() != 1 || !parseSeconds(args[0], s))
                                                  return "background takes SECONDS (a number above 0)";
                                              return "";
                                          },
                                          [](World& world, const ScriptLine& line) {
                                              double s = 0;
                                              parseSeconds(line.args[0], s);
                                              // Runs among the systems: look the lifecycle up, never add it here.
                                              AppLifecycle* app = world.system<AppLifecycle>();
                                              if (auto* input = world.system<Input>()) input->releaseAll();
                                              if (app) app->setBackground(true);
                                              // The clock moves between the two notices, so a
                                              // listener that notes its time on leaving can
                                              // measure the absence on return.
                                              world.clock().advance(s);
                                              if (app) app->setBackground(false);
                                          }});
    return true;
}();

}  // namespace
}  // namespace eng
