// Springs: the touch pushes away from the spring, the trigger stops and
// launches along Dir, with its scale tween, animation and moving traps.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/tween.h"
#include "game/elements/push.h"
#include "game/progress/game_pref.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// A spring whose origin is at its base, at `x` on the floor, on the Item layer
// (the player's wall probes do not stop at it).
eng::GameObject* spring(PlayerWorld& w, float x, bool trigger) {
    auto* o = w.world.createObject("Spring", &w.level->transform());
    o->layer = *eng::layers::fromName("Item");
    o->transform().setPosition({x, 0, 0});
    auto* c = o->addComponent<eng::BoxCollider>();
    c->setSize({0.8f, 0.8f});
    c->setOffset({0, 0.4f});
    c->setTrigger(trigger);
    return o;
}

template <class T>
T* stillTween(eng::GameObject& o) {
    auto* t = o.addComponent<T>();
    t->ignoreTimeScale = false;
    t->duration = 0.1f;
    t->setEnabled(false);
    return t;
}

}  // namespace

TEST(PushTouch, PushesStraightAwayAndOnlyAPushStraightLeftTakesTheControls) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "from the right" : "from the left");
        PlayerWorld w({side * 1.5f, 0.05f});
        auto* s = spring(w, 0, false);
        s->addComponent<Push>()->Force = 6;
        w.frames(1);
        // Hung level with the spring's base, so the touch is exactly from the side.
        eng::Body& body = *w.body();
        body.setGravityScale(0);
        body.setVelocity({0, 0});
        w.player()->transform().setPosition({side * 1.5f, 0, 0});
        w.input->queueKey(side > 0 ? eng::Key::Left : eng::Key::Right, true);
        float vx = 0;
        for (int i = 0; i < 30 && vx == 0; ++i) {
            w.frames(1);
            vx = body.velocity().x;
        }
        EXPECT_NEAR(vx, side * 6, 1e-3f) << "pushed away along x";
        EXPECT_TRUE(w.player()->Pushed);
        EXPECT_EQ(w.player()->Pushleft, side < 0);
    }
}

TEST(PushTrigger, StopsThePlayerFirstSoTheLaunchIsAlwaysTheSame) {
    struct Case {
        const char* name;
        float dropFrom;
        eng::Vec3 dir;
        const char* animation;
    };
    const Case cases[] = {{"from a low drop, up", 1.0f, {0, 1, 0}, "Blockloxo_Up"},
                          {"from a high drop, up", 5.0f, {0, 1, 0}, "Blockloxo_Up"},
                          {"left", 1.0f, {-0.6f, 0.8f, 0}, "Blockloxo_Left"},
                          {"right and up: the up animation", 1.0f, {0.6f, 0.8f, 0}, "Blockloxo_Up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w({0, c.dropFrom});
        w.ground(-10, 10);
        auto* s = spring(w, 0, true);
        auto* anim = s->addComponent<eng::SkeletonAnimation>();
        anim->skeleton = w.world.assets().get<eng::SkeletonData>("spring");
        anim->setAnimation(0, "Idle", true);
        auto* squash = stillTween<eng::TweenScale>(*s);
        squash->from = {1, 1, 1};
        squash->to = {1, 0.5f, 1};
        auto* thorn = test::movingBox(w, "Thorn", {4, -2}, {1, 1}, "Trap");
        auto* rise = stillTween<eng::TweenPosition>(*thorn);
        rise->from = {4, -2, 0};
        rise->to = {4, 0.5f, 0};
        auto* push = s->addComponent<Push>();
        push->Force = 10;
        push->Dir = c.dir;
        push->HaveAnimator = true;
        push->MoveThorn = thorn;
        // Past the spawn hop, falling onto the spring: the launch turns the fall round.
        eng::Vec2 launched{};
        float before = 0;
        w.frames(1);
        for (int i = 0; i < 180; ++i) {
            before = w.body()->velocity().y;
            w.frames(1);
            launched = w.body()->velocity();
            if (before < 0 && launched.y > 1) break;
        }
        // One physics step of gravity may have acted since the launch.
        EXPECT_NEAR(launched.x, c.dir.x * 10, 0.05f);
        EXPECT_NEAR(launched.y, c.dir.y * 10, 1.0f);
        EXPECT_EQ(anim->current(0), c.animation);
        w.seconds(0.2);
        EXPECT_NEAR(s->transform().localScale().y, 0.5f, 1e-4f) << "the spring's scale tween";
        EXPECT_NEAR(thorn->transform().position().y, 0.5f, 1e-4f) << "the thorn rose";
    }
}

TEST(PushSound, AMadeSourceIsMutedWithSoundOffAndAnAuthoredOneIsKept) {
    for (bool authored : {false, true}) {
        SCOPED_TRACE(authored ? "authored source" : "made source");
        PlayerWorld w;
        GamePref::SoundCheck(1);
        auto* s = spring(w, 3, true);
        eng::AudioSource* own = authored ? s->addComponent<eng::AudioSource>() : nullptr;
        auto* push = s->addComponent<Push>();
        w.frames(1);
        ASSERT_NE(push->_Audio.get(), nullptr);
        EXPECT_EQ(s->getComponents<eng::AudioSource>().size(), 1u);
        if (authored) EXPECT_EQ(push->_Audio.get(), own);
        else EXPECT_TRUE(push->_Audio->mute());
        GamePref::SoundCheck(0);
    }
}
