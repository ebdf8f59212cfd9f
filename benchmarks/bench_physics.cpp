// One physics step of a busy level through our layer against a bare Box2D
// world of the same bodies and settings, and the probes the player runs
// every frame (a circle overlap of radius 0.05, a ray of 0.2).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

// At 0.02 a step, 50 steps make one simulated second; both worlds advance by this same amount.
constexpr float kStep = 0.02f;
constexpr int kStatic = 300, kDynamic = 40, kKinematic = 10, kSensors = 5;

// The level, shared by both worlds: ground tiles, floating blocks, crates
// dropped onto them, platforms sliding to and fro, trigger zones.
struct Piece {
    // Centre and full width and height in world units; Bare halves the sizes because SetAsBox
    // takes half extents.
    float x, y, w, h;
};
struct Layout {
    std::vector<Piece> statics, dynamics, kinematics, sensors;
    Layout() {
        // Unit tiles centred at y -3, so the ground's top lies at y -2.5, from x -100.5 to 99.5.
        for (int i = 0; i < 200; ++i) statics.push_back({-100.0f + i, -3.0f, 1, 1});
        // The 200 ground tiles come out of kStatic, which leaves 100 floating blocks, two units
        // apart, at heights 1, 3 and 5 in turn. With kStatic at 200 or less there would be none.
        for (int i = 0; i < kStatic - 200; ++i) statics.push_back({-95.0f + 2 * i, 1.0f + (i % 3) * 2, 1, 1});
        for (int i = 0; i < kDynamic; ++i) dynamics.push_back({-90.0f + 4.5f * i, 4.0f + i % 5, 0.5f, 0.5f});
        for (int i = 0; i < kKinematic; ++i) kinematics.push_back({-80.0f + 17 * i, -1.0f, 2, 0.3f});
        for (int i = 0; i < kSensors; ++i) sensors.push_back({-60.0f + 30 * i, -2.0f, 2, 2});
    }
};
const Layout kLayout;

// What happens to both worlds at a step: platforms turn every 100 steps,
// every fourth crate is kicked up every 60 steps, so the level keeps moving.
float platformSpeed(long step) { return (step / 100) % 2 ? -1.5f : 1.5f; }
// Step 0 counts too, so the first kick comes before the first simulated step, then at steps 60,
// 120 and so on.
bool kickStep(long step) { return step % 60 == 0; }
constexpr float kKick = 3.0f;

// The clock is declared before the world, and the world before the physics, because members are
// initialised in that order and each one is needed by the next.
struct Ours {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::PhysicsWorld* physics = eng::PhysicsWorld::install(world);
    std::vector<eng::Body*> crates, platforms;
    long steps = 0;

    Ours() {
        auto make = [&](const Piece& p, int kind, bool trigger) {
            auto* o = world.createObject("piece");
            o->transform().setPosition({p.x, p.y, 0});
            auto* c = o->addComponent<eng::BoxCollider>();
            c->setSize({p.w, p.h});
            c->setTrigger(trigger);
            // A negative kind gets a collider and no Body, as the ground and the trigger zones do.
            // The cast gives both returns one type, which the lambda's deduced return type
            // requires.
            if (kind < 0) return (eng::Body*)nullptr;
            auto* b = o->addComponent<eng::Body>();
            b->setBodyType(kind == 0 ? eng::BodyType::Dynamic : eng::BodyType::Kinematic);
            return b;
        };
        for (auto& p : kLayout.statics) make(p, -1, false);
        for (auto& p : kLayout.dynamics) crates.push_back(make(p, 0, false));
        for (auto& p : kLayout.kinematics) platforms.push_back(make(p, 1, false));
        for (auto& p : kLayout.sensors) make(p, -1, true);
        for (int i = 0; i < 200; ++i) step();  // settle: some crates asleep, some riding
    }
    // Speeds and kicks are set before the physics advances, so they act within this very step.
    // Bare::step keeps the same order and the same step count, which keeps the two loads
    // comparable.
    void step() {
        for (auto* p : platforms) p->setVelocity({platformSpeed(steps), 0});
        if (kickStep(steps))
            for (size_t i = 0; i < crates.size(); i += 4) crates[i]->addImpulse({0, kKick});
        physics->physicsStep(world, kStep);
        ++steps;
    }
    int awake() {
        int n = 0;
        for (auto* b : crates) n += b->isAwake();
        return n;
    }
};

// The same layout built straight on Box2D. The b2World owns its bodies, so the pointers kept here
// are never deleted by hand.
struct Bare {
    b2World world{{0.0f, -9.81f}};
    std::vector<b2Body*> crates, platforms;
    long steps = 0;

    Bare() {
        world.SetAllowSleeping(true);
        auto make = [&](const Piece& p, b2BodyType type, bool sensor) {
            b2BodyDef def;
            def.type = type;
            def.position = {p.x, p.y};
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            // CreateFixture clones the shape, so the local box may go out of scope afterwards.
            box.SetAsBox(p.w / 2, p.h / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0.4f;
            fd.isSensor = sensor;
            b->CreateFixture(&fd);
            if (type == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                // Rescales the crate to mass 1. A 0.5 by 0.5 crate of density 1 has mass 0.25, so
                // its inertia is multiplied by 4. This must come before md.mass is overwritten, or
                // the factor would be 1.
                md.I *= 1.0f / md.mass;
                md.mass = 1;
                b->SetMassData(&md);
            }
            return b;
        };
        for (auto& p : kLayout.statics) make(p, b2_staticBody, false);
        for (auto& p : kLayout.dynamics) crates.push_back(make(p, b2_dynamicBody, false));
        for (auto& p : kLayout.kinematics) platforms.push_back(make(p, b2_kinematicBody, false));
        for (auto& p : kLayout.sensors) make(p, b2_staticBody, true);
        for (int i = 0; i < 200; ++i) step();
    }
    void step() {
        for (auto* p : platforms) p->SetLinearVelocity({platformSpeed(steps), 0});
        // The last argument wakes a sleeping crate; without it Box2D would ignore the impulse on
        // one that sleeps.
        if (kickStep(steps))
            for (size_t i = 0; i < crates.size(); i += 4) crates[i]->ApplyLinearImpulseToCenter({0, kKick}, true);
        // 8 velocity and 3 position iterations for the solver.
        world.Step(kStep, 8, 3);
        ++steps;
    }
    int awake() {
        int n = 0;
        for (auto* b : crates) n += b->IsAwake();
        return n;
    }
};

// W needs a default constructor, step() and awake(). Building and settling happen before the timed
// loop, while the scan of the 40 crates in awake() is timed for either world.
template <class W>
void BM_Step(benchmark::State& state) {
    W w;
    long awake = 0;
    for (auto _ : state) {
        w.step();
        awake += w.awake();
    }
    state.counters["awakeCrates"] = benchmark::Counter(static_cast<double>(awake), benchmark::Counter::kAvgIterations);
}
void BM_StepOurLayer(benchmark::State& state) { BM_Step<Ours>(state); }
void BM_StepBareBox2D(benchmark::State& state) { BM_Step<Bare>(state); }

// Both worlds stepped in turn, each timed on its own: the ratio under the same conditions.
void BM_StepSideBySide(benchmark::State& state) {
    Ours ours;
    Bare bare;
    double tOurs = 0, tBare = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.step();
        auto t1 = Clock::now();
        bare.step();
        // The middle reading t1 ends one interval and starts the other, so the two worlds share
        // three clock reads per pass.
        auto t2 = Clock::now();
        tOurs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        tBare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = tOurs / n;
    state.counters["bare_us"] = tBare / n;
    // A ratio of total times, not a mean of per-step ratios, so a single odd step weighs only by
    // its length.
    state.counters["ratio"] = tOurs / tBare;
}

// Probes where the player's feet and head would be: along the ground's top and
// under the floating blocks, hitting and missing.
std::vector<eng::Vec2> probePoints() {
    std::vector<eng::Vec2> pts;
    // Odd points lie on the ground's top at y -2.5. Even ones lie at 0.3, 2.3 or 4.3, which is 0.2
    // below the undersides of the three block rows (0.5, 2.5 and 4.5), though not always under a
    // block.
    for (int i = 0; i < 256; ++i) pts.push_back({-90.0f + 0.7f * i, i % 2 ? -2.5f : 0.3f + (i % 3) * 2});
    return pts;
}

void BM_OverlapCircle(benchmark::State& state) {
    Ours w;
    const auto pts = probePoints();
    std::vector<eng::Collider*> out;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // The mask wraps the index at the 256 points, so it works only while their number is a
        // power of two. The world is not stepped here, so each pass over the points queries the
        // same scene.
        w.physics->overlapCircleAll(pts[i++ & 255], 0.05f, eng::LayerMask::all(), out);
        found += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["hitsPerQuery"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_RayCast(benchmark::State& state) {
    Ours w;
    const auto pts = probePoints();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // Cast straight up over 0.2, just the gap between an even probe point and the underside of
        // a block in its row.
        auto hit = w.physics->rayCast(pts[i++ & 255], {0, 1}, 0.2f);
        found += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Each ray adds 0 or 1, so the average is the share of rays that hit.
    state.counters["hitRate"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_StepOurLayer);
BENCHMARK(BM_StepBareBox2D);
// The time reported per iteration covers both worlds together; the separate figures are in the
// counters.
BENCHMARK(BM_StepSideBySide);
BENCHMARK(BM_OverlapCircle);
BENCHMARK(BM_RayCast);
BENCHMARK_MAIN();
