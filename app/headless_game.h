#pragma once
// The game in this process, headless, built the way a run builds it (the seed,
// the input, the boot hooks, the first scene) and stepped one 1/60 s frame at a
// time by its caller: tests and tools drive the real game through it.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/store/key_value_store.h"

namespace app {

/// One headless frame, in seconds.
constexpr double kHeadlessFrame = 1.0 / 60.0;

/// Sets up `world` as a run begins: seeds it, adds the input (and the script
/// of `options.inputScript`), runs the boot hooks and loads `options.scene`.
eng::Input& startWorld(eng::World& world, const eng::BootOptions& options);

class HeadlessGame {
public:
    /// `options.dataDir` empty: the store lives in memory and what services
    /// write goes to a temporary folder, removed at the end. The scene defaults
    /// to the game scene. No log file is written.
    explicit HeadlessGame(eng::BootOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    eng::World& world() { return *world_; }
    eng::Input& input() { return *input_; }
    eng::KeyValueStore& store() { return store_; }
    int64_t frameCount() const { return world_->time().frameCount(); }

    void frame();
    void frames(int64_t n);

    /// A second script bound to the input (a level's input, say), silent until
    /// setOrigin; replace its lines by assigning another script to it.
    eng::InputScript& addScript();

private:
    eng::BootOptions options_;
    std::filesystem::path tempData_;
    eng::KeyValueStore store_;
    eng::VirtualClock clock_;
    std::unique_ptr<eng::World> world_;
    eng::Input* input_ = nullptr;
};

}  // namespace app
