// Trap grounds that spring, slide away from the player or settle where they fall.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/ground_trap.h"
#include "game/elements/special_ground.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

namespace {

// Adds a position tween that is set up but switched off, so the object stays put until the code
// under test enables it. The default 0.2 s is shorter than the waits that follow, so the checks
// see the end position and not a point on the way.
eng::TweenPosition* stillTween(eng::GameObject& o, eng::Vec3 from, eng::Vec3 to, float duration = 0.2f) {
    auto* t = o.addComponent<eng::TweenPosition>();
    t->from = from;
    t->to = to;
    t->duration = duration;
    t->ignoreTimeScale = false;
    t->setEnabled(false);
    return t;
}

}  // namespace

TEST(GroundTrapSpring, ATriggerSpringsOnceAndLeavesTheSolidCollider) {
    struct Case {
        const char* name;
        bool trigger, bangchuyen;
    };
    for (const Case c : {Case{"solid only never springs", false, false}, Case{"springs deadly", true, false},
                         Case{"starts its conveyor instead", true, true}}) {
        SCOPED_TRACE(c.name);
        PlayerWorld w({-3, 0.05f});
        w.ground(-10, 10);
        // A block hanging above the player's path, with a zone in front of it.
        auto* block = w.box("Block", {-0.5f, 2}, {0.5f, 3});
        block->addComponent<eng::SpriteRenderer>()->setEnabled(false);
        if (c.trigger) {
            // With the block centred at y 2.5, the zone is centred at y 0.5 and spans y -1.5 to
            // 2.5. A player walking on the floor at y 0 has to cross it, while the solid block
            // above starts only at y 2.
            auto* zone = block->addComponent<eng::BoxCollider>();
            zone->setSize({1, 4});
            zone->setOffset({0, -2});
            zone->setTrigger(true);
        }
        auto* trap = block->addComponent<GroundTrap>();
        trap->bangchuyen = c.bangchuyen;
        auto* belt = w.world.createObject("Belt", &block->transform());
        belt->setActive(false);
        auto* hidden = w.box("Hidden", {3, 0}, {4, 1}, "Trap");
        // The belt and this collider both start off, so finding either one on afterwards shows
        // that the trap switched it on.
        hidden->getComponent<eng::BoxCollider>()->setEnabled(false);
        trap->NextTrap = {hidden};
        stillTween(*block, {0, 2.5f, 0}, {0, 1.5f, 0});
        w.seconds(0.5);
        w.press(eng::Key::Right);
        w.seconds(1.0);
        const bool sprung = c.trigger;
        EXPECT_EQ(block->getComponent<eng::SpriteRenderer>()->enabled(), sprung);
        EXPECT_EQ(hidden->getComponent<eng::BoxCollider>()->enabled(), sprung);
        EXPECT_NEAR(block->transform().position().y, sprung ? 1.5f : 2.5f, 1e-4f);
        EXPECT_EQ(belt->activeSelf(), c.bangchuyen);
        // The spring makes the block deadly only without the conveyor flag; with it, the block
        // keeps the tag it was built with.
        EXPECT_EQ(block->tag, sprung && !c.bangchuyen ? "Trap" : "Ground");
        // Disabled colliders are left out, so a spent zone drops out of the count while the solid
        // box must remain.
        int solids = 0, triggers = 0;
        for (auto* col : block->getComponents<eng::Collider>()) {
            if (!col->enabled()) continue;
            (col->isTrigger() ? triggers : solids) += 1;
        }
        EXPECT_EQ(solids, 1);
        EXPECT_EQ(triggers, 0) << "the trigger is spent";
    }
}

TEST(GroundTrapTroll, EachStepOffSlidesTheBlockAFurther1Point5) {
    PlayerWorld w({0, 1.05f});
    w.ground(-10, -1);
    auto* block = w.box("Block", {-0.5f, 0}, {0.5f, 1});
    block->addComponent<GroundTrap>()->TrollMoveGround = true;
    // Both ends are the same point, so any distance the block covers comes from what the trap adds
    // to the target.
    auto* slide = stillTween(*block, {0, 0.5f, 0}, {0, 0.5f, 0});
    w.seconds(0.5);  // landed on the block
    // Step off to the left onto the ground: the block slides 1.5 to the right.
    w.press(eng::Key::Left);
    w.seconds(0.4);
    w.release(eng::Key::Left);
    w.seconds(0.5);
    EXPECT_NEAR(block->transform().position().x, 1.5f, 1e-3f);
    // Two more step-offs (the contact ends as the game delivers them) add 1.5 each.
    for (int i = 0; i < 2; ++i) {
        // The player is already off the block, so the end of contact is delivered by hand with
        // only the other object filled in.
        eng::Contact end;
        end.other = &w.player()->gameObject();
        block->getComponent<GroundTrap>()->onContactEnd(end);
        // Longer than the 0.2 s tween, so each slide finishes before the next begins: 1.5, then 3,
        // then 4.5.
        w.seconds(0.3);
    }
    EXPECT_NEAR(slide->to.x, 4.5f, 1e-4f) << "4.5 from where it was authored after three";
    EXPECT_NEAR(block->transform().position().x, 4.5f, 1e-3f);
}

TEST(GroundTrapFalling, SettlesAsGroundAndCollapsesItsGroupOnTheFirstLandingOnly) {
    PlayerWorld w({-8, 0.05f});
    w.ground(-10, 10);
    auto* block = w.box("Falling", {-0.5f, 3}, {0.5f, 4});
    // Starts with a neutral tag so that the change to "Ground" on landing can be seen.
    block->tag = "Untagged";
    auto* body = block->addComponent<eng::Body>();
    // Keeps the block upright, so it comes to rest with its centre half its height above the
    // floor, at y 0.5.
    body->setFreezeRotation(true);
    auto* trap = block->addComponent<GroundTrap>();
    trap->FallingGround = true;
    trap->ConnectGround = true;
    // The connected block holds a brick of the ceiling.
    auto* brick = w.box("Brick", {4, 6}, {5, 7});
    auto* group = w.box("GroupBlock", {6, 6}, {7, 7})->addComponent<SpecialGround>();
    group->Types = GroundType::GroupFallingBrick;
    group->GroupfallingBrick = {brick};
    trap->OBJConnectGround = &group->gameObject();
    // The group block is destroyed during the run. This reference then tests false, whereas the
    // raw `group` pointer must not be used after the wait.
    eng::Ref<eng::GameObject> groupBlock(&group->gameObject());
    w.seconds(1.5);
    EXPECT_EQ(block->tag, "Ground");
    EXPECT_EQ(block->getComponent<eng::Body>(), nullptr) << "fixed ground now";
    EXPECT_FALSE(trap->ConnectGround) << "the group collapses once";
    EXPECT_NEAR(block->transform().position().y, 0.5f, 0.02f);
    EXPECT_FALSE(groupBlock) << "the connected block breaks";
    EXPECT_EQ(brick->tag, "Trap");
    // The brick starts centred at y 6.5, so a value below 6 means it has dropped by more than half
    // a unit.
    EXPECT_LT(brick->transform().position().y, 6.0f) << "and its brick falls";
}

TEST(GroundTrapFlip, ChangeTagMakesAFlipPostAndPlaysTheNextTween) {
    PlayerWorld w;
    w.ground(-10, 10);
    auto* block = w.box("Block", {4, 0}, {5, 1});
    auto* trap = block->addComponent<GroundTrap>();
    auto* other = w.box("Other", {6, 0}, {7, 1});
    // The tween sits on a different object, so its movement can only come through the trap's
    // reference to it.
    trap->NextTween = stillTween(*other, {6.5f, 0.5f, 0}, {6.5f, 2.5f, 0});
    w.seconds(0.2);
    ASSERT_TRUE(trap->callMethod("ChangeTag"));
    w.seconds(0.5);
    EXPECT_EQ(block->tag, "Flip");
    EXPECT_NEAR(other->transform().position().y, 2.5f, 1e-4f);
}
