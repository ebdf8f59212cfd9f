// The thrown rock: thrown once after its delay, ordinary ground once it rests.
#include <gtest/gtest.h>

#include "game/elements/addforce_cucda.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Throws a rock in two worlds, one with ground to land on and one without ground or gravity, and
// follows its tag from "Trap" to its final value.
TEST(AddforceCucda, ThrownAfterItsDelayItTurnsIntoGroundOnlyOnceItRests) {
    for (bool onGround : {true, false}) {
        SCOPED_TRACE(onGround ? "lands" : "falls for ever");
        PlayerWorld w({-20, 0.05f});
        w.ground(-30, -15);
        if (onGround) w.ground(-10, 20);
        auto* rock = test::movingBox(w, "Rock", {0, 0.5f}, {1, 1}, "Trap");
        // Kept inactive until its fields are set, so that it wakes with the delay and force given
        // here.
        rock->setActive(false);
        auto* body = rock->getComponent<eng::Body>();
        body->setBodyType(eng::BodyType::Dynamic);
        body->setFreezeRotation(true);
        // Without gravity nothing slows the throw, so this rock never comes to rest.
        body->setGravityScale(onGround ? 1 : 0);
        auto* r = rock->addComponent<AddforceCucda>();
        r->Timedelay = 0.5f;
        r->Force = 6;
        r->Dir = {1, 1, 0};
        rock->setActive(true);
        // Steps to 0.45 s and then 0.55 s, either side of the 0.5 s delay.
        w.seconds(0.45);
        EXPECT_FALSE(r->Addfoced);
        EXPECT_NEAR(rock->transform().position().x, 0.0f, 1e-4f) << "waits its delay";
        w.seconds(0.1);
        EXPECT_TRUE(r->Addfoced);
        w.seconds(3.0);
        EXPECT_GT(rock->transform().position().x, 2.0f) << "thrown";
        EXPECT_EQ(rock->tag, onGround ? "Ground" : "Trap") << "a rock that never slows keeps its tag";
    }
}
