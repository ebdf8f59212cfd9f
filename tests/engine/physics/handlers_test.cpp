// Handlers that change the world while events are being delivered.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Contact;
using eng::Vec2;

namespace {

// Runs a test-supplied action from inside contact delivery, on the first begin its object hears.
// The component passes itself in, so an action can reach its own world, transform or siblings
// without capturing anything.
class OnBegin : public eng::Component {
    TRAPLINE_COMPONENT(OnBegin)
public:
    std::function<void(OnBegin&, const Contact&)> act;
    int times = 0;
    void onContactBegin(const Contact& c) override {
        // The counter goes up before the action runs, so a begin caused by the action itself
        // cannot run it again. While no action is set, the counter stays at 0 and the one shot is
        // not used up.
        if (act && times++ == 0) act(*this, c);
    }
};

}  // namespace

TRAPLINE_REGISTER(OnBegin) {}

TEST(PhysicsHandlers, DestroyingTheOtherLosesNoEvents) {
    PhysicsFixture f;
    auto* block = f.box("Block", {0, -0.5f}, {6, 1}, Kind::Fixed);
    block->tag = "Ground";
    f.box("Crate", {2, 0.5f}, {1, 1}, Kind::Dynamic);
    auto* player = f.box("Player", {-2, 1.0f}, {1, 1}, Kind::Dynamic);
    player->tag = "Player";
    f.seconds(1);  // the crate rests first; the player lands later
    // Added only after the first second, when both boxes have already landed. Had it been present
    // earlier, the crate's begin would have used up the single run, and the player's landing would
    // then do nothing.
    auto* crusher = block->addComponent<OnBegin>();
    crusher->act = [](OnBegin& self, const Contact& c) {
        if (c.other->tag == "Player") self.world().destroy(c.other);
    };
    // Drops the first landings, so the one begin counted for the player below comes from the
    // second landing.
    f.take();
    player->transform().setPosition({-2, 0.6f, 0});
    body(player)->setVelocity({0, -1});
    eng::Ref<eng::GameObject> gone(player);
    // The gap to the block is 0.1 and the player starts at speed 1, so it lands in under 0.1 s; 30
    // frames is only an upper bound. Only the Ref is read from here on, as the raw player pointer
    // dies with the object.
    for (int i = 0; i < 30 && gone; ++i) f.frames(1);
    ASSERT_FALSE(gone) << "destroyed at the end of the frame of its landing";
    EXPECT_EQ(f.count("Player", "contactBegin"), 1) << "the doomed object still heard its own landing";
    f.seconds(1);
    int ends = 0;
    // ContactLog writes the "(gone:...)" form when the contact's other object is null. An end
    // logged while the player was still alive would carry its plain name and is not counted here.
    for (const Hit& h : f.log)
        if (h.receiver == "Block" && h.what == "contactEnd" && h.other == "(gone:Player)") {
            ++ends;
            EXPECT_EQ(h.contact.other, nullptr);
            EXPECT_EQ(h.contact.otherCollider, nullptr);
        }
    EXPECT_EQ(ends, 1) << "the survivor hears the end, with the tag it had";
    // One second is 50 steps, and the frames of the landing loop, which were not taken from the
    // log, add a few more.
    EXPECT_GT(f.count("Crate", "contactPersist"), 50) << "other pairs keep persisting";
    EXPECT_EQ(f.count("Crate", "contactEnd"), 0);
}

// Each action runs on the crate's first contact begin, so self is the crate and the other is the
// block. The matching check then judges the state and the log at the end of one second.
TEST(PhysicsHandlers, ChangesMadeDuringDeliveryTakeEffectSafely) {
    struct Case {
        const char* name;
        std::function<void(OnBegin&, const Contact&)> act;
        std::function<void(PhysicsFixture&, eng::GameObject* crate, eng::GameObject* block)> check;
    };
    const Case cases[] = {
        {"deactivate the other",
         [](OnBegin&, const Contact& c) { c.other->setActive(false); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject*) {
             EXPECT_EQ(f.count("Crate", "contactEnd"), 1);
             EXPECT_EQ(f.count("Crate", "contactPersist"), 0) << "no persist after the end";
             // The crate drops 0.5 and lands after about 0.32 s. Falling again from rest at y 0.5
             // for the remaining 0.68 s takes it down about 2.3, to roughly -1.8, well past the
             // limit.
             EXPECT_LT(pos(crate).y, -1) << "falls through where the block was";
         }},
        {"turn the other into a trigger",
         [](OnBegin&, const Contact& c) { c.otherCollider->setTrigger(true); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject*) {
             // The solid pair must close before it goes on as a trigger pair: one contact end,
             // then a trigger begin on each side.
             EXPECT_EQ(f.count("Crate", "contactEnd"), 1);
             EXPECT_EQ(f.count("Crate", "triggerBegin"), 1);
             EXPECT_EQ(f.count("Block", "triggerBegin"), 1);
             EXPECT_LT(pos(crate).y, -1);
         }},
        {"give the other a body",
         [](OnBegin&, const Contact& c) { c.other->addComponent<eng::Body>()->setGravityScale(3); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject* block) {
             // At three times gravity the block drops faster than the crate above it, so they
             // separate and the contact ends.
             EXPECT_LT(pos(block).y, -2) << "the block falls with its new body";
             EXPECT_GE(f.count("Crate", "contactEnd"), 1);
         }},
        {"remove its own body",
         [](OnBegin& self, const Contact& c) { self.world().destroy(self.getComponent<eng::Body>()); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject*) {
             EXPECT_EQ(crate->getComponent<eng::Body>(), nullptr);
             EXPECT_EQ(f.count("Crate", "contactEnd"), 1) << "two fixed colliders never touch";
             const float y = pos(crate).y;
             f.take();
             f.seconds(1);
             // Exact equality is meant: with no body left, neither gravity nor a contact may move
             // the crate at all.
             EXPECT_EQ(pos(crate).y, y) << "left as a fixed collider";
             EXPECT_TRUE(f.log.empty());
         }},
        {"ride the other",
         [](OnBegin& self, const Contact& c) { self.transform().setParent(&c.other->transform()); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject* block) {
             EXPECT_EQ(crate->transform().parent(), &block->transform());
             // Landing takes about 16 of the 50 steps, which leaves some 34 persists if the
             // contact survives the change of parent.
             EXPECT_GT(f.count("Crate", "contactPersist"), 30);
         }},
        {"destroy its own collider",
         [](OnBegin& self, const Contact&) { self.world().destroy(self.getComponent<eng::BoxCollider>()); },
         [](PhysicsFixture& f, eng::GameObject* crate, eng::GameObject*) {
             EXPECT_EQ(f.count("Crate", "contactEnd"), 1) << "its object still hears the end";
             EXPECT_EQ(f.count("Block", "contactEnd"), 1);
             for (const Hit& h : f.log) {
                 // Only the crate's record is examined, since the block's own collider still
                 // exists.
                 if (h.what == "contactEnd" && h.receiver == "Crate") {
                     EXPECT_EQ(h.contact.ownCollider, nullptr);
                 }
             }
             EXPECT_LT(pos(crate).y, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one action's changes out of the next.
        PhysicsFixture f;
        auto* block = f.box("Block", {0, -0.5f}, {2, 1}, Kind::Fixed);
        auto* crate = f.box("Crate", {0, 1}, {1, 1}, Kind::Dynamic);
        crate->addComponent<OnBegin>()->act = c.act;
        f.seconds(1);
        // Without a begin the action never ran and the check would mean nothing. More than one is
        // allowed, as an action may lead to a new contact.
        ASSERT_GE(f.count("Crate", "contactBegin"), 1);
        c.check(f, crate, block);
    }
}
