// The aids' figures on the shipped game scene: recording the ghost (one sample
// a frame, and a whole level frame with every aid on against every aid off),
// drawing twenty death marks and a ghost in a software-rendered level frame,
// and the resume point's write at a safe point on a file store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <cmath>

#include "benchmarks/game_scene.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/renderer.h"
#include "game/assist/attempt_track.h"
#include "game/assist/death_record.h"
#include "game/assist/learn_from_death.h"
#include "game/assist/resume_point.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/progress/assist_pref.h"

namespace {

// Level 1 entered as the level screen does, the player settled at its start.
struct Level : bench::GameScene {
    explicit Level(bool aids, bool earlierDeaths = false) {
        for (AssistOption o : {AssistOption::DeathMarks, AssistOption::Ghost, AssistOption::Hints,
                               AssistOption::Resume})
            AssistPref::set(o, aids);
        if (earlierDeaths)
            for (int i = 0; i < 20; ++i) DeathRecord::addMark(1, {-6.0f + 0.8f * static_cast<float>(i), -2.5f});
        frames(5);
        enter();
    }
    GameplayControl& gameplay() { return *GameplayControl::_instance; }
    void enter() {
        gameplay().CurrentIDLevel = 1;
        gameplay().SelectLevel(1);
        frames(60);
    }
    PlayerControl& player() { return *Control::CurrentPlayer; }
};

// One frame's sample of the attempt: what recording adds to every frame.
void BM_GhostSample(benchmark::State& state) {
    Level level(true);
    AttemptTrack track;
    track.reserve(AttemptTrack::kMaxSamples);
    const Map* map = level.gameplay().CurrentMap.get();
    float t = 0;
    for (auto _ : state) {
        if (!track.add(LearnFromDeath::sampleOf(level.player(), map, t += 1.0f / 60))) {
            state.PauseTiming();
            track.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GhostSample)->Unit(benchmark::kNanosecond);

// A whole frame of level 1 with the player walking right and back (alive
// throughout): every aid on (the attempt recorded, the last attempt's ghost and
// twenty marks shown, the resume point watched) against every aid off.
void BM_LevelFrame(benchmark::State& state) {
    const bool aids = state.range(0) != 0;
    Level level(aids, aids);
    auto walk = [&](int frame) {
        if (frame % 60 == 0) {
            const bool right = frame % 120 == 0;
            level.input->queueKey(right ? eng::Key::Left : eng::Key::Right, false);
            level.input->queueKey(right ? eng::Key::Right : eng::Key::Left, true);
        }
    };
    // An earlier attempt for the ghost to replay.
    for (int i = 0; i < 240; ++i) {
        walk(i);
        level.frames(1);
    }
    level.gameplay().Replay();
    int frame = 0;
    for (auto _ : state) {
        walk(frame++);
        level.frames(1);
    }
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What drawing twenty death marks and a running ghost adds to a
// software-rendered 1280 by 720 frame: the pieces alone over the cleared
// screen (1), against the cleared screen (0). The marks are drawn as the game
// draws them (faint to strong, a little bigger when strong), the ghost is the
// player's skeleton, see-through, running across.
struct AidsFrame {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Renderer& renderer = eng::installRenderer(world, 1280, 720);
    eng::GameObject* ghost = nullptr;

    explicit AidsFrame(bool aids) {
        world.addSystem(std::make_unique<eng::AnimationSystem>(world));
        world.createObject("Camera")->addComponent<eng::Camera>();
        if (aids) {
            std::vector<eng::Vec2> marks;
            for (int i = 0; i < 20; ++i) marks.push_back({-8.0f + 0.8f * static_cast<float>(i % 12), -2.5f + (i % 3) * 0.1f});
            const std::vector<float> strength = DeathRecord::strengths(marks);
            for (size_t i = 0; i < marks.size(); ++i) {
                auto* o = world.createObject("DeathMark");
                o->transform().setPosition({marks[i].x, marks[i].y + 0.3f, 0});
                const float grow = 1 + 0.5f * strength[i];
                o->transform().setLocalScale({grow, grow, 1});
                auto* r = o->addComponent<eng::SpriteRenderer>();
                r->sprite = world.assets().get<eng::Sprite>("death_mark");
                r->color.a = strength[i];
            }
            ghost = world.createObject("Ghost");
            ghost->transform().setLocalScale({0.5f, 0.5f, 1});
            auto* s = ghost->addComponent<eng::SkeletonAnimation>();
            s->setSkeleton(world.assets().get<eng::SkeletonData>("player"));
            s->setSkin("Ink");
            s->color = {1, 1, 1, 0.35f};
            s->setAnimation(0, "Run", true);
        }
        step(0);
        renderer.render(world);
    }
    void step(int64_t n) {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
        if (ghost) ghost->transform().setPosition({-8.0f + std::fmod(n * 0.08f, 16.0f), -2.5f, 0});
    }
};

void BM_RenderAids(benchmark::State& state) {
    AidsFrame f(state.range(0) != 0);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.step(++n);
        state.ResumeTiming();
        f.renderer.render(f.world);
    }
    state.counters["drawn"] = f.renderer.stats().drawn;
}
BENCHMARK(BM_RenderAids)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For scale: a whole software-rendered frame of level 1, plain (0) and with
// twenty death marks and the ghost of an earlier attempt on screen (1).
void BM_RenderLevel(benchmark::State& state) {
    const bool aids = state.range(0) != 0;
    Level level(aids, aids);
    // An earlier attempt: a walk right and back.
    level.input->queueKey(eng::Key::Right, true);
    level.frames(60);
    level.input->queueKey(eng::Key::Right, false);
    level.frames(1);
    level.gameplay().Replay();
    level.frames(30);  // the ghost runs on screen
    eng::Renderer& renderer = *level.world.system<eng::Renderer>();
    renderer.render(level.world);
    for (auto _ : state) renderer.render(level.world);
    state.counters["drawn"] = renderer.stats().drawn;
}
BENCHMARK(BM_RenderLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// The resume point's write when a safe point is passed, on a file store:
// looking for a super boss, then one store write. Each write is timed too.
void BM_ResumePointWrite(benchmark::State& state) {
    Level level(true);
    eng::KeyValueStore file;
    const auto dir = bench::tempDir("resume");
    if (!file.open(dir)) std::abort();
    eng::KeyValueStore::setCurrent(&file);
    eng::GameObject* points[] = {level.gameplay().CurrentMap->SafePos[0].get(),
                                 level.gameplay().CurrentMap->SafePos[1].get()};
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        LearnFromDeath::_instance->saveResumePoint(*points[++i % 2]);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    eng::KeyValueStore::setCurrent(&level.store);
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    std::error_code ec;
    file.open(eng::KeyValueStore::kInMemory);
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ResumePointWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
