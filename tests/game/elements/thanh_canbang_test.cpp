// The balance pair: the platform stood on sinks and its partner rises.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "game/elements/thanh_canbang.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// Builds two platforms of equal height that name each other as partner, then checks through real
// player input how weight on one moves both. The player spawns over A, so landing starts the
// motion: A goes down, B goes up, and leaving A halts the two. Each bar hangs from its own hook
// node at y = 6, where its rope ends.
struct Pair {
    PlayerWorld w{{0, 0.05f}};
    eng::GameObject *a = nullptr, *b = nullptr;
    ThanhCanbang *ta = nullptr, *tb = nullptr;

    Pair() {
        w.ground(-10, -2);
        a = test::movingBox(w, "A", {0, -0.2f}, {2, 0.4f});
        b = test::movingBox(w, "B", {4, -0.2f}, {2, 0.4f});
        ta = bar(a, {0, 6, 0});
        tb = bar(b, {4, 6, 0});
        ta->ThanhCanbangDoiphuong = tb;
        tb->ThanhCanbangDoiphuong = ta;
    }
    ThanhCanbang* bar(eng::GameObject* o, eng::Vec3 hook) {
        o->addComponent<eng::LineRenderer>();
        auto* t = o->addComponent<ThanhCanbang>();
        t->NoteConnect = test::node(w, o->name + "Hook", hook);
        t->speed = 1;
        return t;
    }
    float ya() const { return a->transform().position().y; }
    float yb() const { return b->transform().position().y; }
};

}  // namespace

TEST(ThanhCanbang, TheOneStoodOnSinksItsPartnerRisesAndBothStopWhenLeft) {
    Pair p;
    p.w.seconds(0.4);  // landed
    ASSERT_TRUE(p.ta->Down);
    ASSERT_EQ(p.w.player()->transform().parent(), &p.a->transform()) << "rides it";
    p.w.seconds(1.0);
    // Both started at -0.2, so after the landing A has sunk more than 0.7 and B has risen more
    // than 0.9.
    EXPECT_LT(p.ya(), -0.9f);
    EXPECT_GT(p.yb(), 0.7f);
    auto* rope = p.a->getComponent<eng::LineRenderer>();
    EXPECT_NEAR(rope->start.y, p.ya(), 0.02f) << "drawn from where it was at the frame's start";
    EXPECT_NEAR(rope->end.y, 6.0f, 1e-4f);
    // Jump off to the left onto the ground: both halt at once.
    p.w.press(eng::Key::Left);
    p.w.press(eng::Key::Up);
    p.w.seconds(0.1);
    const float a0 = p.ya(), b0 = p.yb();
    p.w.seconds(1.0);
    p.w.release(eng::Key::Left);
    EXPECT_EQ(p.w.player()->transform().parent(), &p.w.level->transform());
    EXPECT_FALSE(p.ta->Up || p.ta->Down || p.tb->Up || p.tb->Down);
    EXPECT_FLOAT_EQ(p.ya(), a0);
    EXPECT_FLOAT_EQ(p.yb(), b0);
}

TEST(ThanhCanbang, EachTravelsAtMostTwoFromWhereItStarted) {
    Pair p;
    // At speed 1 the two units of travel take about two seconds, so four leave time to run into
    // the limit: -0.2 - 2 = -2.2 and -0.2 + 2 = 1.8.
    p.w.seconds(4.0);
    EXPECT_NEAR(p.ya(), -2.2f, 1e-4f);
    EXPECT_NEAR(p.yb(), 1.8f, 1e-4f);
    EXPECT_TRUE(p.w.gameplay->_isStart);
}
