// Shapes following world scale, triggers switched at run time, layers refiltered.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace test;
using eng::Vec2;

TEST(PhysicsShapes, ColliderGrowsWithScaleKeepingMassAndContacts) {
    PhysicsFixture f;
    f.box("Ground", {0, -0.5f}, {20, 1}, Kind::Fixed);
    auto* giant = f.box("Giant", {0, 0}, {0.5f, 0.75f}, Kind::Dynamic);
    // Half the height of 0.75 as offset puts the bottom edge at the object's origin, so scaling
    // grows the box upward and not into the ground.
    giant->getComponent<eng::BoxCollider>()->setOffset({0, 0.375f});
    body(giant)->setMass(10);
    body(giant)->setFreezeRotation(true);
    f.seconds(1);
    // Half the width is 0.25 now and 0.75 after scaling. The probe covers x from 0.55 to 0.65, so
    // it misses before and hits afterwards.
    EXPECT_EQ(f.physics->overlapCircle({0.6f, 0.5f}, 0.05f), nullptr);
    f.take();
    giant->transform().setLocalScale({3, 3, 3});
    f.seconds(1);
    const eng::Bounds b = giant->getComponent<eng::BoxCollider>()->bounds();
    EXPECT_NEAR(b.max.x - b.min.x, 1.5f, 1e-4f);
    EXPECT_NEAR(b.max.y - b.min.y, 2.25f, 1e-4f);
    EXPECT_NEAR(b.min.y, 0, 0.02f) << "grew up from its feet on the ground";
    EXPECT_NE(f.physics->overlapCircle({0.6f, 0.5f}, 0.05f), nullptr);
    EXPECT_FLOAT_EQ(body(giant)->mass(), 10);
    EXPECT_EQ(f.count("Giant", "contactEnd"), 0) << "the ground contact lasts through the growth";
    // One persist for each of the 50 steps shows that the reshaping left no gap in the contact.
    EXPECT_EQ(f.count("Giant", "contactPersist"), 50);

    // Shrunk to nothing: out of the simulation; grown back: in again.
    giant->transform().setLocalScale({0, 0, 0});
    f.frames(3);
    EXPECT_FALSE(giant->getComponent<eng::BoxCollider>()->inSimulation());
    // The log has not been taken since the growth, so this single end belongs to the shrinking.
    EXPECT_EQ(f.count("Giant", "contactEnd"), 1);
    // The set mass holds even while the body has no shape in the simulation to derive one from.
    EXPECT_FLOAT_EQ(body(giant)->mass(), 10);
    giant->transform().setLocalScale({1, 1, 1});
    f.frames(3);
    EXPECT_TRUE(giant->getComponent<eng::BoxCollider>()->inSimulation());
}

TEST(PhysicsShapes, MassStaysWhatWasSetWhateverTheShape) {
    PhysicsFixture f;
    auto* o = f.box("Heavy", {0, 5}, {1, 1}, Kind::Dynamic);
    body(o)->setMass(1000);
    f.frames(2);
    // Walks Box2D's own list to the first dynamic body, to read the mass the solver uses and not
    // the value stored by the component.
    auto* b2 = f.physics->box2d().GetBodyList();
    while (b2 && b2->GetType() != b2_dynamicBody) b2 = b2->GetNext();
    ASSERT_TRUE(b2);
    EXPECT_FLOAT_EQ(b2->GetMass(), 1000);
    // The box's area goes from 1 to 2 and a large circle is added, so a mass worked out from
    // density would change.
    o->transform().setLocalScale({4, 0.5f, 1});
    o->addComponent<eng::CircleCollider>()->setRadius(2);
    f.frames(2);
    // Reads the same b2Body again, so this test also relies on reshaping keeping the body and not
    // building a new one.
    EXPECT_FLOAT_EQ(b2->GetMass(), 1000);
}

TEST(PhysicsShapes, MirroredScaleFlipsTheShapeAndStaysSolid) {
    PhysicsFixture f;
    auto* roof = f.box("Roof", {0, 5}, {2, 1}, Kind::Fixed);
    // The box now spans y 5 to 6, with the object's origin on its lower edge; flipping must turn
    // that into 4 to 5.
    roof->getComponent<eng::BoxCollider>()->setOffset({0, 0.5f});
    f.frames(1);
    EXPECT_NEAR(roof->getComponent<eng::BoxCollider>()->bounds().min.y, 5, 1e-5f);
    roof->transform().setLocalScale({-1, -1, 1});  // upside down and mirrored
    f.frames(2);
    const eng::Bounds b = roof->getComponent<eng::BoxCollider>()->bounds();
    EXPECT_NEAR(b.max.y, 5, 1e-5f);
    EXPECT_NEAR(b.min.y, 4, 1e-5f);
    auto* crate = f.box("Crate", {0.3f, 6}, {0.5f, 0.5f}, Kind::Dynamic);
    f.seconds(1.5);
    // The flipped top is at 5 and half the crate's height is 0.25. A shape left unflipped would
    // hold the crate one unit higher.
    EXPECT_NEAR(pos(crate).y, 5.25f, 0.02f) << "rests on the flipped shape's top";
}

TEST(PhysicsShapes, TriggerSwitchedUnderARestingBodyLetsItFall) {
    PhysicsFixture f;
    auto* floor = f.box("Floor", {0, -0.5f}, {4, 1}, Kind::Fixed);
    auto* crate = f.box("Crate", {0, 0.5f}, {1, 1}, Kind::Dynamic);
    f.seconds(3);
    // The switch has to meet a sleeping crate, or the test would not show that it wakes what rests
    // on it.
    ASSERT_FALSE(body(crate)->isAwake());
    f.take();
    floor->getComponent<eng::BoxCollider>()->setTrigger(true);
    // 18 frames, or 15 steps: a free fall of about 0.44 from 0.5, which leaves the crate inside
    // the floor and still overlapping it.
    f.seconds(0.3);
    EXPECT_EQ(f.count("Crate", "contactEnd"), 1);
    EXPECT_EQ(f.count("Crate", "triggerBegin"), 1);
    EXPECT_EQ(f.count("Floor", "triggerBegin"), 1);
    EXPECT_LT(pos(crate).y, 0.2f) << "woken, it falls into the floor";

    f.take();
    floor->getComponent<eng::BoxCollider>()->setTrigger(false);
    // The crate is already inside when the floor turns solid, so the begin must come from the
    // overlap itself and not from an approach.
    f.frames(3);
    EXPECT_EQ(f.count("Crate", "triggerEnd"), 1);
    EXPECT_EQ(f.count("Crate", "contactBegin"), 1) << "solid again, overlapping: a contact";
}

TEST(PhysicsShapes, LayerChangedAtRunTimeRefiltersAtOnce) {
    PhysicsFixture f;
    const int enemy = *eng::layers::fromName("Enemy");
    ASSERT_FALSE(f.physics->layersCollide(enemy, enemy));
    f.box("Ground", {0, -0.5f}, {20, 1}, Kind::Fixed);
    auto* walker = f.box("Walker", {0, 0.5f}, {1, 1}, Kind::Dynamic);
    // The two boxes are 0.3 apart and 1 wide, so they overlap from the start and only the layer
    // filter keeps them from touching.
    auto* shell = f.box("Shell", {0.3f, 0.5f}, {1, 1}, Kind::Dynamic);
    walker->layer = enemy;
    shell->layer = enemy;
    f.seconds(3);
    EXPECT_EQ(f.count("Shell", "contactBegin"), 1) << "only the ground: enemies pass through each other";
    ASSERT_FALSE(body(shell)->isAwake());
    f.take();
    // Only the field is assigned and no physics call is made, so the simulation has to notice the
    // new layer by itself within the next frames.
    shell->layer = 0;  // kicked: it moves to "Default"
    f.frames(2);
    // The log was just emptied and the ground contacts are old, so the one begin on each side is
    // the pair of walker and shell.
    EXPECT_EQ(f.count("Shell", "contactBegin"), 1);
    EXPECT_EQ(f.count("Walker", "contactBegin"), 1) << "sleeping pairs are woken and refiltered";
    f.take();
    shell->layer = enemy;
    f.frames(2);
    // Going back to the ignored layer must close the running contact for both, although they have
    // not moved apart.
    EXPECT_EQ(f.count("Shell", "contactEnd"), 1);
    EXPECT_EQ(f.count("Walker", "contactEnd"), 1);
}

TEST(PhysicsShapes, FixedColliderFollowsItsParentsTransformAndWakesWhatRestsOnIt) {
    PhysicsFixture f;
    auto* holder = f.world.createObject("Holder");
    auto* block = f.box("Block", {0, 0}, {2, 1}, Kind::Fixed, false, &holder->transform());
    auto* crate = f.box("Crate", {0, 1}, {1, 1}, Kind::Dynamic);
    f.seconds(3);
    ASSERT_FALSE(body(crate)->isAwake());
    // Measured and not assumed to be 1, because the solver may leave a resting body slightly off
    // the exact height.
    const float rest = pos(crate).y;
    // Only the parent moves; the block's own local position is unchanged. Its top must still go
    // from 0.5 to 0.7.
    holder->transform().setPosition({0, 0.2f, 0});  // a bump, as a block hit from below does
    f.frames(3);
    EXPECT_NEAR(block->getComponent<eng::BoxCollider>()->bounds().max.y, 0.7f, 1e-5f);
    // After three frames the solver may have pushed the crate only part of the way, hence the
    // loose limit; the full 0.2 is checked a second later.
    EXPECT_GT(pos(crate).y, rest + 0.05f) << "woken and pushed up";
    f.seconds(1);
    EXPECT_NEAR(pos(crate).y, rest + 0.2f, 0.02f) << "resting on the moved block";
}

// Shapes that floats cannot hold reach Box2D never (it would stop the program):
// out of the simulation, logged once, and back in once they fit again.
TEST(PhysicsShapes, AShapeOutOfReachStaysOutOfTheSimulation) {
    PhysicsFixture f;
    f.box("Ground", {0, -0.5f}, {20, 1}, Kind::Fixed);
    auto* far = f.box("Far", {0, 2}, {1, 1}, Kind::Dynamic);
    auto* fixed = f.box("FixedFar", {3, 0}, {1, 1}, Kind::Fixed);
    auto* nested = f.box("Nested", {0, 0}, {1, 1}, Kind::Fixed);
    f.frames(2);
    // Three ways out of range: a huge offset, a huge position and a huge scale. At 3e7
    // neighbouring floats are 2 apart, so the edges of a box 1 wide cannot be told from its
    // centre. At a scale of 1e30 the area overflows a float.
    far->getComponent<eng::BoxCollider>()->setOffset({2147483648.0f, 0});
    fixed->transform().setPosition({3e7f, 0, 0});
    nested->transform().setLocalScale({1e30f, 1e30f, 1});
    f.frames(3);
    for (auto* o : {far, fixed, nested}) {
        EXPECT_FALSE(o->getComponent<eng::BoxCollider>()->inSimulation()) << o->name;
        // The message must name the object, so each of the three is looked up by its own name.
        EXPECT_TRUE(eng::log::recentContains("the collider of '" + o->name + "' lies or reaches too far")) << o->name;
    }
    // Only the offset is put back; the collider must rejoin without being created again.
    far->getComponent<eng::BoxCollider>()->setOffset({0, 0});
    f.frames(3);
    EXPECT_TRUE(far->getComponent<eng::BoxCollider>()->inSimulation());
}
