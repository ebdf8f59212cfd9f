// The piston: out, pause, back, pause, for good; random timing drawn once from the seeded generator.
#include <gtest/gtest.h>

#include "game/elements/di_chuyen.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

struct Piston {
    PlayerWorld w{{-20, 0.05f}};
    eng::GameObject* base = nullptr;
    eng::GameObject* head = nullptr;
    DiChuyen* d = nullptr;

    Piston(bool random, uint64_t seed) {
        w.world.random().seed(seed);
        w.ground(-30, -10);
        base = w.world.createObject("Piston", &w.level->transform());
        base->setActive(false);
        base->transform().setPosition({0, 4, 0});
        head = w.world.createObject("Head", &base->transform());
        head->layer = *eng::layers::fromName("Ground");
        head->addComponent<eng::Body>()->setBodyType(eng::BodyType::Kinematic);
        head->addComponent<eng::BoxCollider>();
        d = base->addComponent<DiChuyen>();
        d->target = test::node(w, "Target", {0, 1, 0});
        d->mover = head->getComponent<eng::Body>();
        d->random = random;
        d->time = 1.5f;
        d->delay = 0.5f;
        base->setActive(true);
        w.frames(1);  // set up before its first frame
    }
    float y() const { return head->transform().position().y; }
};

}  // namespace

TEST(DiChuyen, StrokesOutAndBackWithPausesAtTheAuthoredTiming) {
    Piston p(false, 1);
    EXPECT_FLOAT_EQ(p.d->amount, 3.0f);
    EXPECT_FLOAT_EQ(p.d->speed, 2.0f);
    struct At {
        double t;
        float y;
    };
    // Out in 1.5 s, 0.5 s pause, back in 1.5 s, pause, out again (each
    // stroke starts a physics step late, which adds up over the cycles).
    const At at[] = {{0.75, 2.5f}, {1.75, 1.0f}, {2.75, 2.5f}, {3.75, 4.0f}, {4.75, 2.5f}};
    double t = 0;
    for (const At& a : at) {
        p.w.seconds(a.t - t);
        t = a.t;
        SCOPED_TRACE("at " + std::to_string(a.t));
        EXPECT_NEAR(p.y(), a.y, 0.3f);
    }
}

TEST(DiChuyen, RandomTimingIsDrawnInRangeAndRepeatsUnderOneSeed) {
    std::vector<std::pair<float, float>> drawn;
    for (uint64_t seed : {7, 7, 8}) {
        Piston p(true, seed);
        EXPECT_GE(p.d->time, 1.1f);
        EXPECT_LE(p.d->time, 2.3f);
        EXPECT_GE(p.d->delay, 0.5f);
        EXPECT_LE(p.d->delay, 1.3f);
        EXPECT_FLOAT_EQ(p.d->speed, 3.0f / p.d->time);
        drawn.push_back({p.d->time, p.d->delay});
        p.w.seconds(3);
        drawn.push_back({p.y(), 0});
    }
    EXPECT_EQ(drawn[0], drawn[2]) << "the same seed, the same piston";
    EXPECT_EQ(drawn[1], drawn[3]) << "and the same stroke";
    EXPECT_NE(drawn[0], drawn[4]);
}
