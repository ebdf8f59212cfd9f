/*
 * Prepares a world for a run and steps it on a virtual clock. The constructor settles the options
 * and the store first, then startWorld() fills the world in a fixed order. Each frame() moves the
 * clock and the world by the same step.
 */
#include "app/headless_game.h"

#include <limits>
#include <random>
#include <string>

#include "engine/data/loader.h"

namespace app {

eng::Input& startWorld(eng::World& world, const eng::BootOptions& options) {
    world.random().seed(options.seed);
    auto* input = world.addSystem(std::make_unique<eng::Input>());
    if (!options.inputScript.empty()) {
        auto script = std::make_unique<eng::InputScript>(eng::InputScript::load(options.inputScript));
        script->bind(*input);
        world.addSystem(std::move(script));
    }
    // Hooks run before the scene loads, so what they add to the world is there when the scene
    // arrives.
    eng::boot::runHooks(world, options);
    eng::Loader loader(world);
    world.replaceScene(options.scene, loader.loadScene(options.scene));
    return *input;
}

HeadlessGame::HeadlessGame(eng::BootOptions options) : options_(std::move(options)) {
    options_.headless = true;
    if (options_.scene.empty()) options_.scene = "Game";
    if (options_.dataDir.empty()) {
        std::mt19937_64 rng(std::random_device{}());
        tempData_ = std::filesystem::temp_directory_path() / ("trapline-game-" + std::to_string(rng()));
        options_.dataDir = tempData_;
    } else {
        store_.open(options_.dataDir);
    }
    eng::KeyValueStore::setCurrent(&store_);
    world_ = std::make_unique<eng::World>(clock_);
    input_ = &startWorld(*world_, options_);
}

HeadlessGame::~HeadlessGame() {
    // The world goes before the store and the clock it uses.
    world_.reset();
    // With an error code, a failed removal is reported here instead of being thrown out of the
    // destructor.
    std::error_code ec;
    if (!tempData_.empty()) std::filesystem::remove_all(tempData_, ec);
}

void HeadlessGame::frame() {
    clock_.advance(kHeadlessFrame);
    world_->runFrame(kHeadlessFrame);
}

void HeadlessGame::frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) frame();
}

eng::InputScript& HeadlessGame::addScript() {
    auto* script = world_->addSystem(std::make_unique<eng::InputScript>());
    script->bind(*input_);
    // A start this far off keeps the script silent, and stopping at a quarter of the range leaves
    // room for adding to it without overflow.
    script->setOrigin(std::numeric_limits<int64_t>::max() / 4);
    return *script;
}

}  // namespace app
