// Software drawing of one frame, headless: 600 world sprites, 20 skeletons and
// 50 labels with a few thumb buttons, all on screen or spread over a level
// (where culling does most of the work); each kind of piece alone; the first
// frame of a fresh world; and the heap allocations of a steady frame, counted.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "benchmarks/alloc_count.h"
#include "benchmarks/game_scene.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_sprite.h"

namespace {

struct Piece {
    const char* sprite;
    int weight;
};
// Roughly what a level shows: mostly ground, then blocks, coins, scenery and enemies.
const Piece kPieces[] = {{"ground", 30}, {"ground_top", 12}, {"brick", 8},       {"item_box", 5},
                         {"coin", 12},   {"spikes", 5},      {"cloud", 6},       {"enemy_walker", 5},
                         {"pipe_body", 4}, {"bg_band", 5},   {"platform", 4},    {"flag_full", 1}};

const char* kTexts[] = {"Level 12", "通过 12/20 关卡", "Collect 3 Coins", "加载中 ... 0%", "You will lost 10 keys", "x 24"};

struct Frame {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Renderer& renderer = eng::installRenderer(world, 1280, 720);
    eng::GameObject* camera = nullptr;
    eng::Label* counter = nullptr;
    float span = 0;

    Frame(bool spread, int sprites, int skeletons, int labels) {
        world.addSystem(std::make_unique<eng::AnimationSystem>(world));
        camera = world.createObject("Camera");
        camera->addComponent<eng::Camera>();
        std::mt19937 rng(7);
        int total = 0;
        for (const Piece& p : kPieces) total += p.weight;
        span = spread ? 120.0f : 17.0f;
        std::uniform_real_distribution<float> x(-8.5f, -8.5f + span), y(-4.5f, 4.5f);
        for (int i = 0; i < sprites; ++i) {
            int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
            const Piece* piece = kPieces;
            while (pick >= piece->weight) pick -= (piece++)->weight;
            auto* o = world.createObject(piece->sprite);
            o->transform().setPosition({x(rng), y(rng), 0});
            auto* r = o->addComponent<eng::SpriteRenderer>();
            r->sprite = world.assets().get<eng::Sprite>(piece->sprite);
            r->sortingOrder = piece->sprite[0] == 'b' && piece->sprite[1] == 'g' ? -10 : 0;
            if (std::string(piece->sprite) == "coin") r->color.a = 0.9f;  // some blending
        }
        for (int i = 0; i < skeletons; ++i) {
            auto* o = world.createObject("Player");
            o->transform().setPosition({x(rng), y(rng), 0});
            o->transform().setLocalScale({0.5f, 0.5f, 1});
            auto* s = o->addComponent<eng::SkeletonAnimation>();
            s->setSkeleton(world.assets().get<eng::SkeletonData>("player"));
            s->setAnimation(0, i % 2 ? "Run" : "Idle 1", true);
        }
        auto* canvas = world.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        const char* buttons[] = {"btn_left", "btn_right", "btn_jump", "btn_pause"};
        for (int i = 0; i < 4; ++i) {
            auto* b = world.createObject(buttons[i], &canvas->transform());
            b->transform().setLocalPosition({i < 2 ? -620.0f + i * 150 : 620.0f - (i - 2) * 150, i == 3 ? 300.0f : -300.0f, 0});
            auto* s = b->addComponent<eng::UISprite>();
            s->sprite = world.assets().get<eng::Sprite>(buttons[i]);
            s->size = {120, 120};
        }
        for (int i = 0; i < labels; ++i) {
            auto* o = world.createObject("Label", &canvas->transform());
            o->transform().setLocalPosition({-600.0f + (i % 5) * 300, 350.0f - (i / 5) * 70, 0});
            auto* l = o->addComponent<eng::Label>();
            l->text = kTexts[i % 6];
            l->fontSize = i % 3 == 0 ? 48.0f : 32.0f;
            l->color = eng::Color::hex(0x2E2A26);
            if (i == 0) counter = l;
        }
        world.runFrame(1.0 / 60);
        renderer.render(world);  // fills the caches, as every frame after the first finds them
    }

    // The game moves on: the camera scrolls, skeletons animate, one label counts.
    void step(int64_t n) {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
        const float travel = span > 20 ? std::fmod(n * 0.08f, span - 17) : std::fmod(n * 0.01f, 1.0f);
        camera->transform().setPosition({travel, 0, 0});
        if (counter) counter->text = "Coins " + std::to_string(n / 10);
    }
    // A steady frame: the camera sways over one stretch, so nothing new comes on screen.
    void sway(int64_t n) {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
        camera->transform().setPosition({2.0f * std::sin(n * 0.05f), 0, 0});
    }
};

void frame(benchmark::State& state, bool spread) {
    Frame f(spread, 600, 20, 50);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.step(++n);
        state.ResumeTiming();
        f.renderer.render(f.world);
    }
    state.counters["drawn"] = f.renderer.stats().drawn;
    state.counters["culled"] = f.renderer.stats().culled;
}

void BM_RenderFrameAllOnScreen(benchmark::State& state) { frame(state, false); }
void BM_RenderFrameLevel(benchmark::State& state) { frame(state, true); }
BENCHMARK(BM_RenderFrameAllOnScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrameLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A fresh world's first picture: fonts opened, pictures loaded and scaled.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Frame f(true, 600, 20, 50);
        benchmark::DoNotOptimize(f.renderer.stats().drawn);
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the time goes: each kind of piece alone, all on screen.
void BM_RenderPartsOnScreen(benchmark::State& state) {
    Frame f(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.step(++n);
        state.ResumeTiming();
        f.renderer.render(f.world);
    }
}
BENCHMARK(BM_RenderPartsOnScreen)
    ->ArgNames({"sprites", "skeletons", "labels"})
    ->Args({600, 0, 0})
    ->Args({0, 20, 0})
    ->Args({0, 0, 50})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond);

// Allocations per frame of `update` (the world's frame) and of `draw`, after
// `warmup` frames of both, as counters.
template <class Update, class Draw>
void countAllocations(benchmark::State& state, int warmup, Update update, Draw draw) {
    for (int i = 0; i < warmup; ++i) {
        update();
        draw();
    }
    int64_t drawing = 0, updating = 0, frames = 0;
    for (auto _ : state) {
        const int64_t a = bench::allocations();
        update();
        const int64_t b = bench::allocations();
        draw();
        updating += b - a;
        drawing += bench::allocations() - b;
        ++frames;
    }
    state.counters["allocs_drawing"] = static_cast<double>(drawing) / static_cast<double>(frames);
    state.counters["allocs_update"] = static_cast<double>(updating) / static_cast<double>(frames);
}

// Heap allocations of a steady frame (the camera sways, the skeletons animate,
// nothing new comes on screen): drawing should make none. The warm-up is a
// full sway, so every piece it shows has been drawn once.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Frame f(true, 600, 20, 50);
    int64_t n = 0;
    countAllocations(state, 240, [&] { f.sway(++n); }, [&] { f.renderer.render(f.world); });
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(600);

// The same count on the shipped game scene's main menu, as a player first sees it.
void BM_MenuFrameAllocations(benchmark::State& state) {
    bench::GameScene game;
    eng::Renderer& renderer = eng::installRenderer(game.world, 1280, 720);
    countAllocations(state, 300, [&] { game.frames(1); }, [&] { renderer.render(game.world); });
}
BENCHMARK(BM_MenuFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
