// A piece that hides once, a second after the player comes near, and comes back.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "game/elements/hideand_seek_ground.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

TEST(HideandSeekGround, MovesOutOnceASecondAfterThePlayerComesNearAndBack) {
    PlayerWorld w({-3, 0.05f});
    w.ground(-10, 10);
    // A post whose wide zone the player walks through twice.
    auto* post = w.box("Post", {-0.25f, 2}, {0.25f, 3});
    auto* zone = post->addComponent<eng::BoxCollider>();
    zone->setSize({1, 4});
    zone->setOffset({0, -2});
    zone->setTrigger(true);
    auto* tween = post->addComponent<eng::TweenPosition>();
    tween->from = {0, 2.5f, 0};
    tween->to = {0, 5.5f, 0};
    tween->duration = 0.2f;
    tween->ignoreTimeScale = false;
    tween->setEnabled(false);
    auto* seek = post->addComponent<HideandSeekGround>();
    seek->Time = 1;
    auto y = [&] { return post->transform().position().y; };
    w.seconds(0.4);
    w.press(eng::Key::Right);
    w.seconds(0.6);  // inside the zone since about 0.5 s
    w.release(eng::Key::Right);
    ASSERT_TRUE(seek->Seeked);
    EXPECT_NEAR(y(), 2.5f, 1e-4f) << "it waits a second";
    w.seconds(1.2);  // entered 0.5 s after the press
    EXPECT_NEAR(y(), 5.5f, 1e-4f) << "out of the way";
    w.seconds(1.2);
    EXPECT_NEAR(y(), 2.5f, 1e-4f) << "back after Time";
    // Walking back through the zone does nothing more.
    w.press(eng::Key::Left);
    w.seconds(0.6);
    w.release(eng::Key::Left);
    w.seconds(1.5);
    EXPECT_NEAR(y(), 2.5f, 1e-4f);
}
