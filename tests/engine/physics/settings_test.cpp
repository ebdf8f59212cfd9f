// Project physics settings and their errors.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

// The fixture sets none of these values itself, so they must already be in force once physics is
// installed.
TEST(PhysicsSettings, ProjectFileSetsGravityStepAndLayers) {
    test::PhysicsFixture f;
    EXPECT_EQ(f.physics->gravity().y, -9.81f);
    EXPECT_FLOAT_EQ(f.world.time().fixedDeltaTime(), 0.02f);
    EXPECT_EQ(eng::layers::fromName("Default"), 0);
    auto enemy = eng::layers::fromName("Enemy");
    // Stops here if the layer is missing, as the value is dereferenced from now on.
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(f.physics->layersCollide(*enemy, *enemy));
    EXPECT_TRUE(f.physics->layersCollide(0, *enemy));
    EXPECT_EQ(eng::PhysicsWorld::install(f.world), f.physics) << "installed once";
    // Each layer number becomes one bit: "Default" is 0 and gives 1, and a layer numbered 3 would
    // add 8.
    EXPECT_EQ(eng::LayerMask::of({"Default", "Enemy"}).bits, 1u | (1u << *enemy));
}

TEST(PhysicsSettings, BadSettingsNameTheirFault) {
    using J = nlohmann::json;
    // Each text must be refused with a message containing the fragment beside it. The number
    // 4294967297 is 2^32 + 1, which cut to 32 bits would become an acceptable 1, so the range has
    // to be checked before narrowing. Likewise 1e300 is a valid double but does not fit a float.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gravty": [0, -9.81]})", "unknown key 'gravty'"},
        {R"({"gravity": [0]})", "'gravity' must be [x, y]"},
        {R"({"fixedStep": 0})", "'fixedStep' must be a number from 0.001"},
        {R"({"fixedStep": 1e-30})", "'fixedStep' must be a number from 0.001"},
        {R"({"velocityIterations": 4294967297})", "'velocityIterations' must be a whole number from 1 to 100"},
        {R"({"gravity": [0, 1e300]})", "'gravity' must be a number"},
        {R"({"layers": ["Default", "A"], "ignore": [[0, 4294967297]]})", "layer number 4294967297 is out of 0..31"},
        {R"({"layers": ["Ground"]})", "layer 0 must be \"Default\""},
        {R"({"layers": ["Default", "A", "A"]})", "used twice"},
        {R"({"layers": ["Default", "A"], "ignore": [["A", "B"]]})", "unknown layer 'B'"},
    };
    for (const auto& [text, msg] : cases) {
        try {
            eng::PhysicsSettings::fromJson(J::parse(text));
            // Reached only when parsing did not throw.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(msg), std::string::npos) << e.what();
        }
    }
    // Numbers follow the list: A is 1 and B is 2. One ignore entry works in both directions and
    // leaves A colliding with itself.
    const auto s = eng::PhysicsSettings::fromJson(J::parse(R"({"layers": ["Default", "A", "B"], "ignore": [["A", "B"]]})"));
    EXPECT_FALSE(s.collides(1, 2));
    EXPECT_FALSE(s.collides(2, 1));
    EXPECT_TRUE(s.collides(1, 1));
}
