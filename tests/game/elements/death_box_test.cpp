// The swallowing chest: it bites once, the player cannot walk meanwhile, and
// the loss comes when the bite closes.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/tween.h"
#include "game/core/camera_follow.h"
#include "game/elements/death_box.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Walks the player into a trigger chest and follows the bite on three tracks: the animation, the
// player's controls and the game state. The bite starts on contact and takes the controls and the
// camera at once, while the loss waits until later in the animation. The steps run in time order,
// each wait counting on from the one before.
TEST(DeathBox, SwallowsOnceTheLossComesWhenTheBiteCloses) {
    PlayerWorld w({-2, 0.05f});
    w.ground(-10, 10);
    auto* follow = w.world.createObject("Camera")->addComponent<CameraFollow>();
    follow->FollowPlayer = true;
    auto* chest = w.world.createObject("Chest", &w.level->transform());
    chest->layer = *eng::layers::fromName("Item");
    auto* mouth = chest->addComponent<eng::BoxCollider>();
    mouth->setSize({0.8f, 0.8f});
    mouth->setOffset({0, 0.4f});
    mouth->setTrigger(true);
    auto* anim = chest->addComponent<eng::SkeletonAnimation>();
    anim->skeleton = w.world.assets().get<eng::SkeletonData>("death_box");
    auto* box = chest->addComponent<DeathBox>();
    box->BoneHoldPlayer = test::node(w, "Hold", {0, 0.3f, 0});
    int bites = 0;
    // Counts the closing event over the whole test, so a second bite would show up in the final
    // check.
    anim->addEventHandler([&](eng::SkeletonAnimation&, const eng::AnimationEvent& e) { bites += e.name == "End_ruonggo_nuot"; });
    w.seconds(0.4);
    w.press(eng::Key::Right);
    // The limit of 120 frames turns a chest that never bites into a failed assertion instead of an
    // endless loop.
    int frames = 0;
    while (anim->current(0) != "nuot" && frames++ < 120) w.frames(1);
    ASSERT_EQ(anim->current(0), "nuot");
    PlayerControl& p = *w.player();
    EXPECT_TRUE(p.Pushleft) << "the move buttons stop acting";
    EXPECT_FALSE(follow->FollowPlayer);
    const float x = w.pos().x;
    // Right is still pressed from before the bite, so a steady x proves that input is ignored. The
    // loss must fall between 0.4 s and 0.7 s after the bite is seen.
    w.seconds(0.4);
    EXPECT_TRUE(w.gameplay->_isStart) << "no loss before the bite closes";
    EXPECT_NEAR(w.pos().x, x, 0.01f) << "held right, it does not walk";
    w.seconds(0.3);
    EXPECT_FALSE(w.gameplay->_isStart);
    EXPECT_EQ(bites, 1);
    auto* pull = p.gameObject().getComponent<eng::TweenPosition>();
    ASSERT_NE(pull, nullptr);
    // The pull ends at the height of the Hold node, 0.3.
    EXPECT_NEAR(pull->to.y, 0.3f, 1e-4f);
    w.seconds(0.3);
    EXPECT_NEAR(p.transform().localScale().x, 0.0f, 1e-4f) << "shrunk away";
    EXPECT_EQ(bites, 1) << "it bites once";
}
