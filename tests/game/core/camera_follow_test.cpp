// Every camera mode's rule, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "game/core/camera_follow.h"

namespace {

class CameraFollowTest : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    eng::World world{clock};
    CameraFollow* cam = nullptr;
    eng::GameObject* target = nullptr;

    void SetUp() override {
        cam = world.createObject("Main Camera")->addComponent<CameraFollow>();
        target = world.createObject("Player");
        world.runFrame(1.0 / 60);
    }
    void frame() { world.runFrame(1.0 / 60); }
    void at(float x, float y) { target->transform().setPosition({x, y, 0}); }
    eng::Vec3 pos() const { return cam->transform().position(); }
    /// A follow-between-limits level: SetParameter with everything else off.
    void configure(float limit, bool followY = false, float posFixed = 0, float targetFixed = 0) {
        cam->SetParameter(followY, false, false, target, limit, 0, posFixed, targetFixed, false, {}, {}, {}, {}, 0, 0,
                          false, 0, 0, 0, 0);
    }
};

TEST_F(CameraFollowTest, ScreenRatioDecidesTheShiftAndTheStart) {
    struct Case {
        float w, h, different;
    };
    for (Case c : {Case{1024, 768, 2}, Case{1280, 720, 0}, Case{1500, 1000, 0}, Case{1499, 1000, 2}, Case{2400, 1080, 0}}) {
        cam->MeasureScreen(c.w, c.h);
        cam->Init();
        EXPECT_FLOAT_EQ(cam->CameraRatio, c.w / c.h);
        EXPECT_EQ(cam->DifferentPos, c.different) << c.w << "x" << c.h;
        EXPECT_TRUE(pos() == eng::Vec3(-c.different, 0, -10)) << c.w << "x" << c.h;
    }
}

TEST_F(CameraFollowTest, FollowsAlongXUpToTheLimitThenStays) {
    configure(20);
    float last = 0;
    for (float x = 0; x <= 25; x += 0.5f) {
        at(x, -2.5f);
        frame();
        if (x < 20) last = x;
        EXPECT_FLOAT_EQ(pos().x, last) << "player at " << x;
        EXPECT_FLOAT_EQ(pos().y, 0);
        EXPECT_FLOAT_EQ(pos().z, -10);
    }
    EXPECT_FLOAT_EQ(pos().x, 19.5f);
}

TEST_F(CameraFollowTest, APlayerRightOfTheLimitPutsTheCameraAtTheLimitAtOnce) {
    at(30, 0);
    configure(20);
    EXPECT_TRUE(pos() == eng::Vec3(20, 0, -10));
    // Not in pit mode: there the camera waits for the player.
    cam->Init();
    configure(20, /*followY=*/true);
    EXPECT_TRUE(pos() == eng::Vec3(0, 0, -10));
}

TEST_F(CameraFollowTest, AllTimeFollowStaysOutsideItsBounds) {
    cam->SetParameter(false, true, false, target, 10, -3, 0, 0, false, {}, {}, {}, {}, 0, 0, false, 0, 0, 0, 0);
    const float xs[] = {-5, -3, -2, 4, 9.9f, 10, 12};
    const float expected[] = {0, 0, -2, 4, 9.9f, 9.9f, 9.9f};  // the start, then the last followed x
    for (size_t i = 0; i < std::size(xs); ++i) {
        at(xs[i], 3);
        frame();
        EXPECT_FLOAT_EQ(pos().x, expected[i]) << xs[i];
        EXPECT_FLOAT_EQ(pos().y, 0);
    }
}

TEST_F(CameraFollowTest, PitModeFollowsDownAndNeverClimbsBackWhileLow) {
    configure(100, /*followY=*/true);
    // Feet 1.5 below the middle once 4.5 deep; twice the drop on the way there.
    const float ys[] = {-2.5f, -3, -3.5f, -4.5f, -10, -5, -2.9f};
    const float expected[] = {0, 0, -1, -3, -8.5f, -8.5f, 0};
    for (size_t i = 0; i < std::size(ys); ++i) {
        at(4, ys[i]);
        frame();
        EXPECT_FLOAT_EQ(pos().y, expected[i]) << "player at y " << ys[i];
        EXPECT_FLOAT_EQ(pos().x, 4);
    }
}

TEST_F(CameraFollowTest, BandModeJumpsLowGlidesUpAndFollowsInTheBand) {
    cam->SetParameter(false, false, false, target, 100, 0, 0, 0, false, {}, {}, {}, {}, 0, 0, true, 0, 3, 8, 6);
    at(2, 0);
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(2, 0, -10));  // below Ycao2: height Ycao1
    // Into the band Ycao2..Ycao3: a straight glide up to 3 at 0.2 a frame, x kept.
    at(5, 4);
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(2, 0.2f, -10));
    auto glideTo = [&](float height, float x) {
        int n = 0;
        while (pos().y < height && n < 100) {
            EXPECT_FLOAT_EQ(pos().x, x);
            frame();
            ++n;
        }
        return n;
    };
    EXPECT_LE(glideTo(3, 2), 15);
    frame();  // arrived: follows x at the band's height
    EXPECT_TRUE(pos() == eng::Vec3(5, 3, -10));
    at(6, 9);  // above Ycao3: the band of Ycao4
    EXPECT_LE(glideTo(6, 5), 16);
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(6, 6, -10));
    at(7, 1);  // falling back below Ycao2 drops the camera at once
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(7, 0, -10));
}

TEST_F(CameraFollowTest, SwitchModeStepsBetweenQuartersAndRemembersWhereItIs) {
    const eng::Vec3 p1{0, 4, -10}, p2{10, 4, -10}, p3{0, -4, -10}, p4{10, -4, -10};
    auto setSwitch = [&] { cam->SetParameter(false, false, false, target, 100, 0, 0, 0, true, p1, p2, p3, p4, 5, 0, false, 0, 0, 0, 0); };
    cam->transform().setPosition(p1);
    cam->CurrentPos = p1;
    setSwitch();
    at(6, 1);  // high and right of the divide: Pos2, in straight steps of 0.2
    for (int i = 1; i <= 50; ++i) {
        frame();
        EXPECT_TRUE(pos() == eng::Vec3(0.2f * i, 4, -10)) << "frame " << i;
    }
    EXPECT_TRUE(cam->CurrentPos == p2);
    at(1, -1);  // low and left: Pos3, along the diagonal
    frame();
    const float d = 0.2f / std::sqrt(10.0f * 10 + 8 * 8);
    EXPECT_TRUE(pos() == eng::Vec3(10 - 10 * d, 4 - 8 * d, -10));
    // A second level whose first position is where the camera last arrived does not glide.
    cam->transform().setPosition({3, 3, -10});
    cam->CurrentPos = p1;
    setSwitch();
    at(1, 1);
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(3, 3, -10));
}

TEST_F(CameraFollowTest, FullFollowTracksBothAxes) {
    cam->SetParameter(false, false, true, target, 0, 0, 5, 6, true, {}, {}, {}, {}, 0, 0, false, 0, 0, 0, 0);
    at(40, -12);
    frame();
    EXPECT_TRUE(pos() == eng::Vec3(40, -12, -10));  // no limit, no switch, no fixed point
}

TEST_F(CameraFollowTest, FixedPointGlidesToItsTargetAndStays) {
    configure(100, false, 30, 33);
    at(30.1f, 2);
    frame();  // follows to 30.1, passes 30: following ends, first step toward 33
    EXPECT_FALSE(cam->FollowPlayer);
    EXPECT_TRUE(pos() == eng::Vec3(30.3f, 0, -10));
    at(10, 2);  // walking back changes nothing
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(pos() == eng::Vec3(33, 0, -10));
    EXPECT_TRUE(cam->FixedCamCheck);
    // PosFixedCam 0 never fixes the camera.
    configure(100, false, 0, 33);
    at(60, 0);
    frame();
    EXPECT_TRUE(cam->FollowPlayer);
    EXPECT_FLOAT_EQ(pos().x, 60);
}

TEST_F(CameraFollowTest, AMissingTargetLeavesTheCameraWhereItIs) {
    configure(100);
    at(7, 0);
    frame();
    world.destroy(target);
    frame();
    for (bool full : {false, true}) {
        cam->SetParameter(false, false, full, nullptr, 100, 0, 0, 0, !full, {1, 1, -10}, {}, {}, {}, 0, 0, false, 0, 0, 0, 0);
        frame();
        EXPECT_TRUE(pos() == eng::Vec3(7, 0, -10));
    }
}

}  // namespace
