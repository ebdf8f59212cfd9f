// The physics components as level data writes them, through the type registry
// the loader reads fields with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/physics/physics_fixture.h"

namespace {

// Every lookup throws, so a field that needs an object, template or asset fails at once. The data
// in these tests holds plain values only.
struct NoRefs : eng::LoadContext {
    eng::GameObject* resolveObject(const std::string& p) override { throw eng::FieldError("no object " + p); }
    std::shared_ptr<eng::Prefab> resolveTemplate(const std::string& n) override { throw eng::FieldError("no " + n); }
    std::shared_ptr<const void> resolveAsset(const std::string&, const std::string& n) override {
        throw eng::FieldError("no " + n);
    }
};

// Adds a component by its registered name and loads its fields from `fields`.
eng::Component* add(eng::GameObject& o, const char* type, const char* fields) {
    const eng::TypeInfo* t = eng::TypeRegistry::instance().find(type);
    EXPECT_TRUE(t) << type;
    eng::Component* c = o.addComponent(*t);
    NoRefs ctx;
    const auto j = nlohmann::json::parse(fields);
    // The parsed object iterates its keys in sorted order, not as written, so "bodyType" is loaded
    // before "mass" wherever it stands in the text. The setters must not depend on the authored
    // order.
    for (auto& [name, value] : j.items()) {
        const eng::FieldInfo* f = t->findField(name);
        EXPECT_TRUE(f) << type << "." << name;
        // An unknown field is reported by name and skipped, and the remaining fields still load.
        if (f) f->load(*c, value, ctx);
    }
    return c;
}

}  // namespace

TEST(PhysicsData, ComponentsLoadUnderTheirDataNames) {
    test::PhysicsFixture f;
    auto* player = f.world.createObject("Player");
    player->setActive(false);  // as the loader builds: fields first, then activation
    player->transform().setPosition({0, 2, 0});
    add(*player, "Body",
        R"({"bodyType": 0, "mass": 2.5, "gravityScale": 0.5, "freezeRotation": true, "canSleep": false,
            "continuous": true, "velocity": [1, 0], "linearDamping": 0.1, "angularDamping": 0.2,
            "angularVelocity": 0, "freezeX": false, "freezeY": false, "simulated": true})");
    add(*player, "BoxCollider", R"({"size": [0.5, 0.75], "offset": [0, 0.375], "friction": 0})");
    // A second collider on the same object, this one a trigger, so one body carries two shapes
    // with different settings.
    add(*player, "CircleCollider", R"({"radius": 0.2, "isTrigger": true, "bounciness": 0.5})");
    auto* lift = f.world.createObject("Lift");
    lift->setActive(false);
    add(*lift, "Body", R"({"bodyType": 1, "simulated": false})");
    // Activation comes after all fields are loaded, so the body and its shapes enter the
    // simulation with their authored values.
    player->setActive(true);
    lift->setActive(true);

    auto* b = player->getComponent<eng::Body>();
    EXPECT_EQ(b->bodyType(), eng::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(b->mass(), 2.5f);
    EXPECT_FLOAT_EQ(b->gravityScale(), 0.5f);
    EXPECT_TRUE(b->freezeRotation());
    EXPECT_FALSE(b->canSleep());
    EXPECT_TRUE(b->continuous());
    // No frame has run yet, so neither gravity nor damping can have changed the value.
    EXPECT_FLOAT_EQ(b->velocity().x, 1) << "the authored start velocity";
    auto* box = player->getComponent<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(box->size().y, 0.75f);
    EXPECT_FLOAT_EQ(box->offset().y, 0.375f);
    EXPECT_FLOAT_EQ(box->friction(), 0);
    auto* circle = player->getComponent<eng::CircleCollider>();
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_FLOAT_EQ(circle->radius(), 0.2f);
    EXPECT_FLOAT_EQ(circle->bounciness(), 0.5f);
    auto* lb = lift->getComponent<eng::Body>();
    EXPECT_EQ(lb->bodyType(), eng::BodyType::Kinematic);
    EXPECT_FALSE(lb->simulated());
    // From the origin at (0, 2) the box covers y from 2 to 2.75 and the circle reaches 2.2, so a
    // tiny query at 2.1 lies inside both. The trigger is counted as well.
    EXPECT_EQ(f.physics->overlapCircleAll({0, 2.1f}, 0.01f).size(), 2u) << "both shapes are in the simulation";

    eng::LayerMask mask;
    NoRefs ctx;
    eng::FieldTraits<eng::LayerMask>::load(mask, nlohmann::json::parse(R"(["Default", "Enemy"])"), ctx);
    // "Default" is bit 0, hence the 1. The other bit is looked up by name, so the test does not
    // depend on that layer's number.
    EXPECT_EQ(mask.bits, 1u | (1u << *eng::layers::fromName("Enemy")));
    // An unknown layer name is an error, not an entry to be dropped quietly from the mask.
    EXPECT_THROW(eng::FieldTraits<eng::LayerMask>::load(mask, nlohmann::json::parse(R"(["Nowhere"])"), ctx),
                 eng::FieldError);
}
