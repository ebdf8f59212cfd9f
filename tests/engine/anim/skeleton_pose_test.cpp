// Poses: bones through the object's transform and the skeleton's own scale,
// key interpolation, attachment switches, skins and tints.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_util.h"

namespace {

void expectNear(eng::Vec2 got, eng::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

std::shared_ptr<const eng::SkeletonData> posedSkeleton() {
    return eng::parseSkeleton(nlohmann::json::parse(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 90}],
      "slots": [{"name": "box", "bone": "arm", "attachment": "box", "color": [1, 0, 0, 0.5]},
                {"name": "hat", "bone": "root", "attachment": "cap"}],
      "attachments": {
        "box": {"box": {"shape": "rect", "width": 2, "height": 1}, "dot": {"shape": "circle", "radius": 0.5}},
        "hat": {"cap": {"sprite": "cap_sprite", "y": 2}}
      },
      "skins": {"red": {"tint": "#FF0000", "attachments": {"hat": {"cap": {"sprite": "crown_sprite", "y": 3}}},
                        "slots": {"box": {"attachment": "dot"}}}},
      "animations": {
        "Move": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": 0}],
                                   "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": -90}]}},
                 "slots": {"box": {"attachment": [{"time": 0.5, "name": "dot"}],
                                   "color": [{"time": 0, "color": "#00000000"}, {"time": 1, "color": "#FFFFFFFF"}]}}}
      }
    })"),
                              "posed", {{"cap_sprite", {{1, 0.5f}, {0.5f, 0}}}, {"crown_sprite", {{2, 1}, {0.5f, 0}}}});
}

}  // namespace

TEST(SkeletonPose, QuadsFollowBonesTheObjectAndTheSkeletonsOwnScale) {
    test::AnimWorld w;
    auto* a = w.make(posedSkeleton());
    a->transform().setPosition({10, 5, 2});
    a->transform().setLocalScale({0.5f, 0.5f, 1});
    a->skeletonScaleX = -1;  // facing left: mirrored about the object's origin
    a->color = {1, 1, 1, 0.5f};
    const eng::SkeletonPose& p = a->pose();
    ASSERT_EQ(p.quads.size(), 2u);
    const eng::PoseQuad& box = p.quads[0];
    // The 2 x 1 box is turned upright by its bone at x 1, mirrored, halved, moved to (10, 5).
    expectNear(box.corners[0], {9.25f, 4.5f});
    expectNear(box.corners[1], {9.25f, 5.5f});
    expectNear(box.corners[2], {9.75f, 5.5f});
    expectNear(box.corners[3], {9.75f, 4.5f});
    EXPECT_EQ(box.color, (eng::Color{1, 0, 0, 0.25f}));  // slot colour times the tint
    EXPECT_EQ(p.z, 2);
    // A sprite takes its size and pivot (bottom centre here) from the catalogue.
    const eng::PoseQuad& cap = p.quads[1];
    ASSERT_NE(cap.sprite, nullptr);
    EXPECT_EQ(*cap.sprite, "cap_sprite");
    expectNear(cap.corners[0], {10.25f, 6.0f});
    expectNear(cap.corners[2], {9.75f, 6.25f});
    expectNear(p.boundsMin, {9.25f, 4.5f});
    expectNear(p.boundsMax, {10.25f, 6.25f});
}

TEST(SkeletonPose, KeysInterpolateLinearlyOrStepAndSwitchAttachments) {
    test::AnimWorld w;
    auto* a = w.make(posedSkeleton());
    a->setAnimation(0, "Move", false);
    w.frames(2);  // 0.25 s
    EXPECT_NEAR(a->instance().bones[1].x, 1.5f, 1e-5f);   // setup 1 plus a quarter of 2
    EXPECT_NEAR(a->instance().bones[1].rotation, 90, 1e-5f);  // stepped: the first key holds
    EXPECT_EQ(a->instance().slots[0].attachment, 0);          // "box" until 0.5 s
    EXPECT_NEAR(a->pose().quads[0].color.a, 0.25f, 1e-5f);  // the keyed colour replaces the slot's
    w.frames(6);  // 1 s: the end
    EXPECT_NEAR(a->instance().bones[1].x, 3.0f, 1e-5f);
    EXPECT_NEAR(a->instance().bones[1].rotation, 0, 1e-5f);
    EXPECT_EQ(a->pose().quads[0].kind, eng::AttachmentKind::Circle);
    a->clearTracks();  // back to the setup pose
    EXPECT_NEAR(a->instance().bones[1].x, 1.0f, 1e-5f);
    EXPECT_EQ(a->pose().quads[0].kind, eng::AttachmentKind::Rect);
}

TEST(SkeletonPose, SkinsSwapAttachmentsAndTint) {
    test::AnimWorld w;
    auto* a = w.make(posedSkeleton());
    ASSERT_TRUE(a->setSkin("red"));
    const eng::SkeletonPose& p = a->pose();
    ASSERT_EQ(p.quads.size(), 2u);
    EXPECT_EQ(p.quads[0].kind, eng::AttachmentKind::Circle);  // the skin's setup attachment
    EXPECT_EQ(*p.quads[1].sprite, "crown_sprite");
    EXPECT_EQ(p.quads[1].color, (eng::Color{1, 0, 0, 1}));
    expectNear(p.quads[1].corners[0], {-1.0f, 3.0f});
    EXPECT_FALSE(a->setSkin("blue"));
    EXPECT_EQ(a->skin, "red");
    a->skin = "";  // assigning the field works too
    EXPECT_EQ(*a->pose().quads[1].sprite, "cap_sprite");
}
