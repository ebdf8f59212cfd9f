// The level screen's figures on the shipped game scene: building its six
// pages (90 level buttons) through their start, against a menu frame alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"
#include "game/levelselect/panel_select_level.h"
#include "game/levelselect/select_level.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct GameScene {
    eng::KeyValueStore store;
    eng::VirtualClock clock;
    eng::World world{clock};
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("trapline-bench-levelscreen-" + std::to_string(std::random_device{}()));

    GameScene() {
        eng::KeyValueStore::setCurrent(&store);
        world.addSystem(std::make_unique<eng::Input>());
        eng::BootOptions options;
        options.headless = true;
        options.dataDir = data;
        eng::boot::runHooks(world, options);
        eng::Loader loader(world);
        world.replaceScene("Game", loader.loadScene("Game"));
        frame();
        // The screen as the menu's play button shows it, pages built once.
        world.findByPath("Canvas/PanelMainmenu/PanelSelectLevel")->setActive(true);
        for (int i = 0; i < 10; ++i) frame();
    }
    ~GameScene() {
        eng::KeyValueStore::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void frame() {
        clock.advance(kFrame);
        world.runFrame(kFrame);
    }
    eng::Transform& pages() const { return PanelSelectLevel::_instance->GridGrouplevel->transform(); }
    void dropPages() {
        for (int i = 0; i < pages().childCount(); ++i) world.destroy(&pages().child(i).gameObject());
        frame();
    }
};

// Six pages instantiated, laid out, and every page and button through its start.
void BuildLevelScreen(benchmark::State& state) {
    GameScene g;
    PanelSelectLevel& screen = *PanelSelectLevel::_instance;
    for (auto _ : state) {
        state.PauseTiming();
        g.dropPages();
        state.ResumeTiming();
        screen.start();
        g.frame();
    }
    if (g.world.findAll<SelectLevel>().size() != 70) state.SkipWithError("the pages did not build");  // levels 1 to 70 shown
}
BENCHMARK(BuildLevelScreen)->Unit(benchmark::kMicrosecond);

// The same frame with the screen already built: what the building adds is the difference.
void LevelScreenFrame(benchmark::State& state) {
    GameScene g;
    for (auto _ : state) g.frame();
}
BENCHMARK(LevelScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
