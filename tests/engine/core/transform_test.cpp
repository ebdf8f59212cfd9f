// World and local frames, re-parenting, and the small math rules.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace {
// The clock comes first because the world is built with a reference to it and must go away before
// it.
struct Fixture {
    eng::VirtualClock clock;
    eng::World world{clock};
};
}  // namespace

TEST(Transform, LocalFrameUndoesPositionRotationAndScale) {
    Fixture f;
    auto* p = f.world.createObject("p");
    p->transform().setLocalPosition({2, 1, 0});
    p->transform().setLocalRotation(90);
    p->transform().setLocalScale({2, -0.5f, 0});  // upside down, z scale 0 as the game sets it
    auto* c = f.world.createObject("c", &p->transform());
    c->transform().setLocalPosition({1, 2, 0});
    // Local (1, 2) scaled to (2, -1), turned 90 degrees to (1, 2), moved to (3, 3).
    EXPECT_EQ(c->transform().position(), eng::Vec3(3, 3, 0));
    // The same steps backwards: (3, 3) less (2, 1) is (1, 2), turned back 90 degrees is (2, -1),
    // divided by the scale (2, -0.5) is (1, 2). The z scale of 0 gives z 0.
    EXPECT_EQ(p->transform().inverseTransformPoint({3, 3, 0}), eng::Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(c->transform().rotation(), 90);
    EXPECT_EQ(c->transform().lossyScale(), eng::Vec3(2, -0.5f, 0));
    // A scale of 0 has no frame; it must not divide by zero.
    p->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(p->transform().inverseTransformPoint({5, 5, 0}), eng::Vec3(0, 0, 0));
}

TEST(Transform, ParentMovesPropagateToChildren) {
    Fixture f;
    auto* a = f.world.createObject("a");
    auto* b = f.world.createObject("b", &a->transform());
    auto* c = f.world.createObject("c", &b->transform());
    c->transform().setLocalPosition({1, 0, 0});
    EXPECT_EQ(c->transform().position(), eng::Vec3(1, 0, 0));  // caches the world pose
    // Moving the top of the chain must renew the pose that c, two levels down, worked out in the
    // line before.
    a->transform().setPosition({10, 0, 0});
    EXPECT_EQ(c->transform().position(), eng::Vec3(11, 0, 0));
    b->transform().setLocalRotation(180);
    // b stays at x = 10 and turns half round, so c's offset of 1 now points left: 10 - 1 = 9.
    EXPECT_EQ(c->transform().position(), eng::Vec3(9, 0, 0));
    EXPECT_EQ(c->transform().right(), eng::Vec2(-1, 0));
}

TEST(Transform, ReparentingKeepsTheWorldPoseAndActivity) {
    Fixture f;
    auto* from = f.world.createObject("from");
    from->transform().setLocalPosition({5, 5, 0});
    auto* to = f.world.createObject("to");
    to->transform().setLocalPosition({1, 0, 0});
    to->transform().setLocalScale({2, 2, 1});
    to->transform().setLocalRotation(30);
    auto* o = f.world.createObject("o", &from->transform());
    o->transform().setLocalPosition({1, 1, 0});
    o->transform().setLocalRotation(10);
    // Position, rotation and scale in the world stay as they were, so the local values must
    // change: under a parent turned 30 degrees and scaled by 2, a world rotation of 10 needs a
    // local -20 and a world scale of 1 a local 0.5.
    o->transform().setParent(&to->transform());
    EXPECT_EQ(o->transform().position(), eng::Vec3(6, 6, 0));
    EXPECT_NEAR(o->transform().rotation(), 10, 1e-4);
    EXPECT_NEAR(o->transform().lossyScale().x, 1, 1e-6);
    EXPECT_EQ(from->transform().childCount(), 0);

    to->setActive(false);
    // Only the parent's flag was cleared; o is inactive through it.
    EXPECT_FALSE(o->activeInHierarchy());
    o->transform().setParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy()) << "a root is active when its own flag is";
    // An object that loses its parent goes to the end of the list of roots.
    EXPECT_EQ(f.world.roots().back().get(), o);
    // A cycle is refused.
    to->transform().setParent(&o->transform());
    to->transform().setParent(nullptr);
    o->transform().setParent(&to->transform());
    EXPECT_EQ(o->transform().parent(), &to->transform());
}

TEST(SmallMath, ApproximateEqualityMoveTowardsAndLerp) {
    EXPECT_TRUE(eng::Vec3(1, 1, 0) == eng::Vec3(1 + 5e-6f, 1, 0));
    // Equality allows a small difference: 5e-6 still counts as equal, 2e-5 does not.
    EXPECT_FALSE(eng::Vec3(1, 1, 0) == eng::Vec3(1 + 2e-5f, 1, 0));
    const eng::Vec3 target{1, 0, 0};
    eng::Vec3 p{0, 0, 0};
    // Steps to 0.3, 0.6 and 0.9; the last 0.1 is less than a step, so the fourth lands on the
    // target itself. EXPECT_EQ on floats checks that no rounding is left over.
    for (int i = 0; i < 4; ++i) p = eng::Vec3::moveTowards(p, target, 0.3f);
    EXPECT_EQ(p.x, 1.0f) << "exactly the target once within a step";
    // The factor is held to the range 0 to 1, so 1.5 gives the end value and -1 the start value.
    EXPECT_FLOAT_EQ(eng::lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(eng::lerp(0, 10, -1), 0);
}
