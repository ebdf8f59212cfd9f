// The physics components as level data writes them.
#include <gtest/gtest.h>

#include "engine/data/loader.h"
#include "tests/engine/physics/physics_fixture.h"

TEST(PhysicsData, ComponentsLoadUnderTheirDataNames) {
    test::PhysicsFixture f;
    eng::Loader loader(f.world);
    auto roots = loader.build(nlohmann::json::parse(R"([
      {"name": "Player", "layer": "Player", "position": [0, 2],
       "components": [
         {"type": "Body", "bodyType": 0, "mass": 2.5, "gravityScale": 0.5, "freezeRotation": true,
          "canSleep": false, "continuous": true, "velocity": [1, 0], "linearDamping": 0.1},
         {"type": "BoxCollider", "size": [0.5, 0.75], "offset": [0, 0.375], "friction": 0},
         {"type": "CircleCollider", "radius": 0.2, "isTrigger": true, "bounciness": 0.5}]},
      {"name": "Lift", "components": [{"type": "Body", "bodyType": 1, "simulated": false, "freezeX": true}]}
    ])"), "inline", false);
    f.world.addRoots(std::move(roots));
    auto* player = f.world.findByPath("Player");
    auto* b = player->getComponent<eng::Body>();
    EXPECT_EQ(b->bodyType(), eng::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(b->mass(), 2.5f);
    EXPECT_FLOAT_EQ(b->gravityScale(), 0.5f);
    EXPECT_TRUE(b->freezeRotation());
    EXPECT_FALSE(b->canSleep());
    EXPECT_TRUE(b->continuous());
    EXPECT_FLOAT_EQ(b->velocity().x, 1);
    auto* box = player->getComponent<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(box->size().y, 0.75f);
    EXPECT_FLOAT_EQ(box->offset().y, 0.375f);
    EXPECT_FLOAT_EQ(box->friction(), 0);
    auto* circle = player->getComponent<eng::CircleCollider>();
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_FLOAT_EQ(circle->radius(), 0.2f);
    EXPECT_FLOAT_EQ(circle->bounciness(), 0.5f);
    auto* lift = f.world.findByPath("Lift")->getComponent<eng::Body>();
    EXPECT_EQ(lift->bodyType(), eng::BodyType::Kinematic);
    EXPECT_FALSE(lift->simulated());
    EXPECT_TRUE(lift->freezeX());
    EXPECT_EQ(player->layer, *eng::layers::fromName("Player"));
    EXPECT_EQ(f.physics->overlapCircleAll({0, 2.1f}, 0.01f).size(), 2u) << "both shapes are in the simulation";
}
