// --until-scene NAME: ends a run once the named scene is up and its objects
// have started, so a timed run can stop at the interactive main menu.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"

namespace {

class StopInScene : public eng::System {
public:
    explicit StopInScene(std::string scene) : scene_(std::move(scene)) {}
    void endFrame(eng::World& world) override {
        if (world.sceneName() != scene_) return;
        // The frame that brings the scene only creates it; starts run on the next.
        if (seen_) world.requestQuit();
        seen_ = true;
    }

private:
    std::string scene_;
    bool seen_ = false;
};

const bool kRegistered = [] {
    eng::boot::addOption("until-scene", "NAME  end the run once scene NAME is up and started");
    eng::boot::addHook(75, "until-scene", [](eng::World& world, const eng::BootOptions& options) {
        auto it = options.extra.find("until-scene");
        if (it == options.extra.end()) return;
        // A scene that is not there would never come up: the run would go its full length.
        std::string why;
        try {
            const auto file = eng::Loader(world).scenePath(it->second);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) why = file.string() + " is not there";
        } catch (const eng::LoadError& e) {
            why = e.what();
        }
        if (!why.empty()) throw std::runtime_error("--until-scene " + it->second + ": there is no such scene (" + why + ")");
        world.addSystem(std::make_unique<StopInScene>(it->second));
    });
    return true;
}();

}  // namespace
