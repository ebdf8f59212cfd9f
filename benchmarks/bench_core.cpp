// Frame cost of many updating objects, and instantiating a large template.
#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

// Makes each update pay for a changed transform and for a world pose read back below it. Its
// object must have a child before the first update.
class Drifter : public eng::Component {
    TRAPLINE_COMPONENT(Drifter)
public:
    float speed = 0.5f;
    float seen = 0;
    void update() override {
        eng::Vec3 p = transform().localPosition();
        p.x += speed * time().deltaTime();
        transform().setLocalPosition(p);
        seen += transform().child(0).position().x;  // the child's world pose after the move
    }
};
TRAPLINE_REGISTER(Drifter) { t.field("speed", &Drifter::speed); }

// A piece of level data: a few authored fields and a reference inside the tree.
class Piece : public eng::Component {
    TRAPLINE_COMPONENT(Piece)
public:
    int kind = 0;
    float delay = 0;
    std::string label = "piece";
    eng::Ref<eng::GameObject> next;
};
TRAPLINE_REGISTER(Piece) {
    t.field("kind", &Piece::kind);
    t.field("delay", &Piece::delay);
    t.field("label", &Piece::label);
    t.field("next", &Piece::next);
}

// Times a frame of 2000 moving parents with one child each, which gives the 4000 objects reported.
void FrameOf2000Objects(benchmark::State& state) {
    eng::VirtualClock clock;
    eng::World world(clock);
    for (int i = 0; i < 2000; ++i) {
        auto* o = world.createObject("o");
        // Lays the parents out 50 to a line: number 120 starts at x = 20, y = 2.
        o->transform().setLocalPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
        world.createObject("child", &o->transform())->transform().setLocalPosition({0.5f, 0, 0});
        o->addComponent<Drifter>();
    }
    // One frame runs untimed, so work done only on an object's first frame stays out of the
    // figure.
    world.runFrame(1.0 / 60);
    for (auto _ : state) world.runFrame(1.0 / 60);
    state.counters["objects"] = 4000;
}
BENCHMARK(FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

// Times copying a 500-object tree under a level object; tearing each copy down is kept out of the
// timing.
void Instantiate500ObjectTemplate(benchmark::State& state) {
    eng::VirtualClock clock;
    eng::World world(clock);
    auto root = world.createDetached("Big", true);
    eng::GameObject* row = nullptr;
    // Counts from 1 because the root is the first of the 500 objects; 25 rows (i = 1, 21, up to
    // 481) and 474 pieces make up the rest.
    for (int i = 1; i < 500; ++i) {
        // True at i = 1, so a row exists before the first piece needs it as a parent.
        if (i % 20 == 1) {
            row = world.createObject("row", &root->transform());
            continue;
        }
        auto* o = world.createObject("piece", &row->transform());
        o->addComponent<Piece>()->next = eng::Ref<eng::GameObject>(row);
    }
    eng::Prefab prefab("Big", std::move(root));
    eng::GameObject* parent = world.createObject("Level");
    for (auto _ : state) {
        eng::GameObject* copy = world.instantiate(prefab, &parent->transform());
        state.PauseTiming();
        world.destroy(copy);
        // A zero-length frame lets the world deal with the destroyed copy while the timer is
        // paused, without game time passing.
        world.runFrame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(Instantiate500ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
