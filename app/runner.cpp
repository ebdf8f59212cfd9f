#include <nlohmann/json.hpp>
#include "app/runner.h"

#include <filesystem>
#include <memory>

#include "app/headless_game.h"
#include "engine/app/app_lifecycle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace app {

const char* kDefaultScene = "Start";

namespace {
constexpr int64_t kHeadlessDefaultFrames = 600;
}  // namespace

int run(const eng::BootOptions& given, std::ostream& out, std::ostream& err) {
    // Hooks see the scene the run really starts in.
    eng::BootOptions options = given;
    if (options.scene.empty()) options.scene = kDefaultScene;
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        err << "error: cannot create the data folder " << options.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    eng::log::openFile(options.dataDir);
    eng::KeyValueStore store;
    store.open(options.dataDir);
    eng::KeyValueStore::setCurrent(&store);

    std::unique_ptr<eng::Clock> clock;
    if (options.headless) clock = std::make_unique<eng::VirtualClock>();
    else clock = std::make_unique<eng::SteadyClock>();

    int code = 0;
    try {
        eng::World world(*clock);
        startWorld(world, options);
        // A phone may end an app it sent away: progress the disk refused so far goes out then.
        if (auto* lifecycle = world.system<eng::AppLifecycle>())
            lifecycle->addListener([&store](bool background) {
                if (background) store.flush();
            });

        int64_t frames = 0;
        if (!options.headless && eng::boot::windowLoop()) {
            code = eng::boot::windowLoop()(world, options);
            frames = world.time().frameCount();
        } else {
            const int64_t limit = options.frames.value_or(kHeadlessDefaultFrames);
            // Headless runs step fixed frames; a windowed run without a window layer
            // (not built in) still plays at real pace on the steady clock.
            for (frames = 0; frames < limit && !world.quitRequested(); ++frames) {
                clock->advance(kHeadlessFrame);
                world.runFrame(kHeadlessFrame);
            }
        }
        eng::boot::runShutdownHooks(world, options);
        if (options.summary) {
            nlohmann::json s = nlohmann::json::object();
            s["frames"] = frames;
            s["seconds"] = world.time().realtimeExact();
            s["gameTime"] = world.time().timeExact();
            s["scene"] = world.sceneName();
            const nlohmann::json extra = eng::boot::summary(world);
            for (auto& [k, v] : extra.items()) s[k] = v;
            out << s.dump() << std::endl;
        }
    } catch (const std::exception& e) {
        eng::log::error(e.what());
        err << "error: " << e.what() << "\n";
        code = 1;
    }
    eng::KeyValueStore::setCurrent(nullptr);
    store.close();
    eng::log::closeFile();
    return code;
}

}  // namespace app
