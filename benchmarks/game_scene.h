// The shipped game scene as the binary builds it, headless, for benchmarks.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"

namespace bench {

// Boots the game scene into a world on a virtual clock, with its own store and temp folder, and
// lets the caller step it by whole frames. The world is declared after the store and the clock, so
// it is destroyed before them.
constexpr double kFrame = 1.0 / 60.0;

inline std::filesystem::path tempDir(const char* what) {
    // The random suffix keeps scenes in concurrent processes out of each other's folders.
    std::mt19937_64 rng(std::random_device{}());
    return std::filesystem::temp_directory_path() / (std::string("trapline-bench-") + what + "-" + std::to_string(rng()));
}

struct GameScene {
    eng::KeyValueStore store;
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Input* input = nullptr;
    std::filesystem::path data = tempDir("scene");

    GameScene() {
        eng::KeyValueStore::setCurrent(&store);
        input = world.addSystem(std::make_unique<eng::Input>());
        eng::BootOptions options;
        options.headless = true;
        options.dataDir = data;
        // The hooks get the world with the input system already in it, and run before the scene is
        // loaded.
        eng::boot::runHooks(world, options);
        eng::Loader loader(world);
        world.replaceScene("Game", loader.loadScene("Game"));
    }
    ~GameScene() {
        eng::KeyValueStore::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves by the same step the frame is given, so game time depends only on
            // the frame count.
            clock.advance(kFrame);
            world.runFrame(kFrame);
        }
    }
};

}  // namespace bench
