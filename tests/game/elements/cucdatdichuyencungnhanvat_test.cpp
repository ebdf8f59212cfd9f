// The overhead block: it shadows the player 0.2 a frame, drops every seven
// seconds, and stays put once at or beyond LimitX.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "game/elements/cucdatdichuyencungnhanvat.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

struct Overhead {
    PlayerWorld w{{2, 0.05f}};
    eng::GameObject* block = nullptr;
    Cucdatdichuyencungnhanvat* c = nullptr;

    Overhead(float x, float limit) {
        w.ground(-10, 30);
        block = test::movingBox(w, "Overhead", {x, 5.55f}, {1, 1}, "Trap");
        auto* tween = block->addComponent<eng::TweenPosition>();
        tween->ignoreTimeScale = false;
        tween->setEnabled(false);
        c = block->addComponent<Cucdatdichuyencungnhanvat>();
        c->LimitX = limit;
    }
    eng::Vec3 at() const { return block->transform().position(); }
};

}  // namespace

TEST(Cucdatdichuyencungnhanvat, FollowsAFifthOfAUnitPerFrameWhateverTheFrameTime) {
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        Overhead o(-6, 20);
        // One frame finds the player (x above 0), the next ten follow it.
        auto frame = [&] {
            o.w.clock.advance(dt);
            o.w.world.runFrame(dt);
        };
        frame();
        frame();
        const float x0 = o.at().x;
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_NEAR(o.at().x - x0, 1.0f, 1e-4f);
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_NEAR(o.at().x, 2.0f, 0.01f) << "over the player";
        EXPECT_NEAR(o.at().y, 5.55f, 1e-4f);
    }
}

TEST(Cucdatdichuyencungnhanvat, DropsOntoThePlayerEverySevenSecondsAndRises) {
    Overhead o(2, 20);
    o.w.seconds(6.9);
    EXPECT_NEAR(o.at().y, 5.55f, 1e-4f);
    o.w.seconds(0.7);  // the drop takes half a second, into the player
    EXPECT_FALSE(o.w.gameplay->_isStart) << "the block is a trap";
    EXPECT_NEAR(o.at().y, -1.8f, 0.3f);
    o.w.seconds(3.0);  // rests a second, rises in two
    EXPECT_NEAR(o.at().y, 5.55f, 1e-3f);
    EXPECT_FALSE(o.c->Playtween);
    EXPECT_FALSE(o.c->Actived);
}

TEST(Cucdatdichuyencungnhanvat, AtOrBeyondLimitXItNeverMoves) {
    Overhead o(5, 5);
    o.w.seconds(8.0);
    EXPECT_NEAR(o.at().x, 5.0f, 1e-5f);
    EXPECT_NEAR(o.at().y, 5.55f, 1e-5f);
    EXPECT_TRUE(o.w.gameplay->_isStart);
}
