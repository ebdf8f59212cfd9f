// Skeleton poses on the CPU: 20 players running (the frame budget of 600
// sprites, 20 skeletons and 50 labels in 4 ms includes this), split into
// advancing the tracks and building the world-space quads the renderer draws.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace {

struct Crowd {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::AnimationSystem* system = world.addSystem(std::make_unique<eng::AnimationSystem>(world));
    std::vector<eng::SkeletonAnimation*> skeletons;

    explicit Crowd(int n) {
        auto player = world.assets().get<eng::SkeletonData>("player");
        const char* anims[] = {"Run", "Idle 1", "Jump2", "5. Stun (loop)"};
        for (int i = 0; i < n; ++i) {
            auto* o = world.createObject("player" + std::to_string(i));
            o->transform().setPosition({-8.0f + i * 0.8f, -2.5f, 0});
            o->transform().setLocalScale({0.5f, 0.5f, 1});
            auto* a = o->addComponent<eng::SkeletonAnimation>();
            a->skeleton = player;
            a->setSkin(player->skins[i % player->skins.size()].name);
            a->skeletonScaleX = i % 2 ? -1.0f : 1.0f;
            a->setAnimation(0, anims[i % 4], true);
            skeletons.push_back(a);
        }
    }
};

void BM_AdvanceTwentySkeletons(benchmark::State& state) {
    Crowd crowd(20);
    for (auto _ : state) crowd.system->animate(crowd.world, 1.0f / 60);
}
BENCHMARK(BM_AdvanceTwentySkeletons)->Unit(benchmark::kMicrosecond);

void BM_PoseTwentySkeletons(benchmark::State& state) {
    Crowd crowd(20);
    crowd.system->animate(crowd.world, 1.0f / 60);
    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (auto* s : crowd.skeletons) quads += s->pose().quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_PoseTwentySkeletons)->Unit(benchmark::kMicrosecond);

// What a drawn frame costs the skeletons: advance, then pose for drawing.
void BM_FrameOfTwentySkeletons(benchmark::State& state) {
    Crowd crowd(20);
    for (auto _ : state) {
        crowd.system->animate(crowd.world, 1.0f / 60);
        crowd.system->forEachVisible([](eng::SkeletonAnimation& s) { benchmark::DoNotOptimize(s.pose().quads.data()); });
    }
}
BENCHMARK(BM_FrameOfTwentySkeletons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
