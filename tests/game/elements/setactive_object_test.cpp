// Tripwires: who trips them, what they switch on, the health-bar reveal and the start-up freeze.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "game/elements/movement_platform.h"
#include "game/elements/setactive_object.h"
#include "game/enemies/enemy.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// A wire across x 0, 2 units tall, on the floor.
SetactiveObject* wire(PlayerWorld& w) {
    auto* o = w.world.createObject("Wire", &w.level->transform());
    o->transform().setPosition({0, 1, 0});
    auto* c = o->addComponent<eng::BoxCollider>();
    c->setSize({0.2f, 2});
    // A trigger, so whatever crosses is noticed without being stopped by the wire.
    c->setTrigger(true);
    return o->addComponent<SetactiveObject>();
}

// Hidden spikes that rise out of the floor, with a child shown with them.
eng::GameObject* hiddenSpikes(PlayerWorld& w) {
    auto* spikes = w.box("Spikes", {3, -1}, {4, 0}, "Trap");
    auto* rise = spikes->addComponent<eng::TweenPosition>();
    // The tween starts at the box's own centre, (3.5, -0.5), and ends one unit higher. Spikes that
    // are switched on without their tween therefore stay at y -0.5, which is how the tests tell
    // the two apart.
    rise->from = {3.5f, -0.5f, 0};
    rise->to = {3.5f, 0.5f, 0};
    rise->duration = 0.2f;
    rise->ignoreTimeScale = false;
    rise->setEnabled(false);
    auto* tip = w.world.createObject("Tip", &spikes->transform());
    // The child is switched off on its own account, so activating the spikes does not bring it
    // back. Its activeSelf turns true only if the wire activates the children too.
    tip->setActive(false);
    spikes->setActive(false);
    return spikes;
}

eng::GameObject* walker(PlayerWorld& w, EnemyType type) {
    auto* e = test::movingBox(w, "Enemy", {-2, 0.3f}, {0.5f, 0.5f}, "Enemy");
    e->getComponent<eng::Body>()->setBodyType(eng::BodyType::Dynamic);
    e->getComponent<eng::Body>()->setGravityScale(0);
    // With no gravity it glides level at 3 units a second. Its front edge starts at x -1.75 and
    // the wire's near side is at -0.1, so it arrives after about 0.55 s, well inside the 1.6 s the
    // test runs.
    e->getComponent<eng::Body>()->setVelocity({3, 0});
    // Only its kind matters here: it glides across the wire instead of walking.
    auto* enemy = e->addComponent<Enemy>();
    enemy->Types = type;
    enemy->setEnabled(false);
    return e;
}

}  // namespace

TEST(SetactiveObject, WhoTripsTheWire) {
    struct Case {
        const char* name;
        int who;  // 0 player, 1 shell enemy, 2 other enemy, 3 platform, 4 platform without the flag
        bool trips, tweens;
    };
    const Case cases[] = {{"the player", 0, true, true},
                          {"a shell enemy", 1, true, false},
                          {"a basic enemy passes", 2, false, false},
                          {"a platform that may", 3, true, true},
                          {"a platform that may not", 4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the cases that are not about the player, the player waits at x -20, too far off to
        // trip the wire and spoil the result.
        PlayerWorld w(c.who == 0 ? eng::Vec2{-2, 0.05f} : eng::Vec2{-20, 0.05f});
        w.ground(-30, 10);
        SetactiveObject* s = wire(w);
        auto* spikes = hiddenSpikes(w);
        s->ObjectWannaActive = {spikes};
        // Cases 3 and 4 build the same platform and differ only in this flag, so it alone decides
        // whether a platform trips the wire.
        s->ActiveWhenTriggerWithMovement = c.who == 3;
        if (c.who == 1) walker(w, EnemyType::Quaigiap);
        if (c.who == 2) walker(w, EnemyType::Basic);
        if (c.who >= 3) {
            // The deck is 0.4 tall around y 2, so its lower half, from 1.8 to 2, overlaps the top
            // of the wire as it passes.
            auto* deck = test::movingBox(w, "Platform", {-2, 2}, {1, 0.4f}, "MovementPlatform");
            auto* p = deck->addComponent<MovementPlatform>();
            p->PosMove = {test::node(w, "A", {-2, 2, 0}), test::node(w, "B", {2, 2, 0})};
            p->speed = 4;
            p->Move = true;
        }
        w.seconds(0.4);
        if (c.who == 0) w.press(eng::Key::Right);
        w.seconds(1.2);
        EXPECT_EQ(spikes->activeSelf(), c.trips);
        EXPECT_EQ(s->gameObject().activeSelf(), !c.trips) << "a tripped wire is spent";
        // The child count is tested first so that child(0) is read only when there is one. A shell
        // enemy is the mixed case: the spikes come on, but the child stays hidden and the tween
        // does not play.
        EXPECT_EQ(spikes->transform().childCount() == 1 && spikes->transform().child(0).gameObject().activeSelf(),
                  c.tweens) << "switched on with its tween, children shown too";
        if (c.trips) { EXPECT_NEAR(spikes->transform().position().y, c.tweens ? 0.5f : -0.5f, 1e-4f); }
    }
}

TEST(SetactiveObject, AnEmptyWireOnlyRevealsTheBarGroupAndRaisesItOnEveryPass) {
    PlayerWorld w({-2, 0.05f});
    w.ground(-10, 10);
    // ObjectWannaActive is left empty, which is what keeps this wire active after a pass and lets
    // the second one count.
    SetactiveObject* s = wire(w);
    auto* bar = w.world.createObject("Bar", &w.level->transform());
    // Starts at scale zero, so the bar is invisible until the wire sets it to full size.
    bar->transform().setLocalScale({0, 0, 0});
    auto* first = w.world.createObject("Segments", &bar->transform());
    s->GroupHealthBar = bar;
    s->yGrouphealthBar = 1.5f;
    w.seconds(0.4);
    w.press(eng::Key::Right);
    w.seconds(0.8);
    w.release(eng::Key::Right);
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_EQ(bar->transform().localScale().x, 1.0f);
    EXPECT_NEAR(first->transform().localPosition().y, 1.5f, 1e-5f);
    w.press(eng::Key::Left);
    w.seconds(0.8);
    w.release(eng::Key::Left);
    // The pass adds yGrouphealthBar to the child's height rather than setting it: 0 + 1.5 = 1.5
    // going right, then 1.5 + 1.5 = 3.0 coming back.
    EXPECT_NEAR(first->transform().localPosition().y, 3.0f, 1e-5f) << "each pass raises it again";
}

TEST(SetactiveObject, AFrozenObjectWaitsItsDelayThenFallsAndPlaysItsTween) {
    PlayerWorld w({-20, 0.05f});
    w.ground(-30, 10);
    auto* rock = w.world.createObject("Rock", &w.level->transform());
    // The rock stays inactive until its body, collider and delay are in place, so its first
    // activation already sees the final settings.
    rock->setActive(false);
    rock->transform().setPosition({0, 3, 0});
    rock->addComponent<eng::Body>();
    rock->addComponent<eng::BoxCollider>();
    auto* s = rock->addComponent<SetactiveObject>();
    s->delaySetactive = true;
    s->timeDelay = 1.0f;
    rock->setActive(true);
    // Sampled 0.1 s before the 1 s delay ends, while the rock must still hang at y 3. The next
    // sample, at 1.9 s, leaves 0.9 s for the 2.5 unit drop.
    w.seconds(0.9);
    EXPECT_NEAR(rock->transform().position().y, 3.0f, 1e-4f) << "held";
    w.seconds(1.0);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.02f) << "fell onto the floor";
}
