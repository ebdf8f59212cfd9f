// The level screen's figures on the shipped game scene: building its six
// pages (90 level buttons) through their start, against a menu frame alone.
#include <benchmark/benchmark.h>

#include "benchmarks/game_scene.h"
#include "game/levelselect/panel_select_level.h"
#include "game/levelselect/select_level.h"

namespace {

// The screen as the menu's play button shows it, pages built once.
struct LevelScreen : bench::GameScene {
    LevelScreen() {
        frames(1);
        world.findByPath("Canvas/PanelMainmenu/PanelSelectLevel")->setActive(true);
        frames(10);
    }
    void frame() { frames(1); }
    eng::Transform& pages() const { return PanelSelectLevel::_instance->GridGrouplevel->transform(); }
    void dropPages() {
        for (int i = 0; i < pages().childCount(); ++i) world.destroy(&pages().child(i).gameObject());
        frame();
    }
};

// Six pages instantiated, laid out, and every page and button through its start.
void BuildLevelScreen(benchmark::State& state) {
    LevelScreen g;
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
    LevelScreen g;
    for (auto _ : state) g.frame();
}
BENCHMARK(LevelScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
