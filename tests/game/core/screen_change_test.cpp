// A level played on: the window changes shape mid-level, or the next attempt
// starts while something of the last one is still on screen.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/core/camera_follow.h"
#include "game/core/map.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

struct Shaped : GameScene {
    void resize(int w, int h) {
        world.system<eng::Renderer>()->setScreenSize(w, h);
        frames(2);
    }
    CameraFollow& follow() const { return *CameraFollow::_instance; }
    eng::Camera& camera() const { return *eng::Camera::main(world); }
    /// The world x of the left edge of the picture.
    float leftEdge() const {
        return camera().transform().position().x - camera().orthographicSize * follow().CameraRatio;
    }
};

}  // namespace

// Level 1 (all-time follow from 0 to 28.1, camera size 6 on narrow screens):
// each new shape works the values out from the level's own, never from the
// last shape's, and the left wall (x -9) stays in the picture.
TEST(ScreenChange, AResizeMidLevelWorksTheCameraOutAgainFromTheLevelsValues) {
    Shaped s;
    s.enterLevel(1);
    s.seconds(0.5);
    ASSERT_FLOAT_EQ(s.follow().CameraLimit, 28.1f);
    const float wallInside = -8.5f;  // the middle of the left wall's column
    struct Step {
        int w, h;
        float limit, minLimit, size;
    } steps[] = {
        {800, 600, 30.1f, -2, 6},    // 4:3
        {1024, 768, 30.1f, -2, 6},   // the same shape again: no second shift
        {1280, 720, 28.1f, 0, 5},    // back to 16:9: the scene's own size
        {800, 600, 30.1f, -2, 6},
        {2400, 1000, 25.7f, -2.4f, 5},  // 2.4:1: minus the ratio
    };
    for (const Step& st : steps) {
        s.resize(st.w, st.h);
        const std::string at = std::to_string(st.w) + "x" + std::to_string(st.h);
        EXPECT_NEAR(s.follow().CameraLimit, st.limit, 1e-4) << at;
        EXPECT_NEAR(s.follow().CameraMinLimit, st.minLimit, 1e-4) << at;
        EXPECT_NEAR(s.play().CurrentMap->CameraLimit, st.limit, 1e-4) << at;
        EXPECT_FLOAT_EQ(s.camera().orthographicSize, st.size) << at;
        EXPECT_LE(s.leftEdge(), wallInside) << at << ": the left wall is in the picture";
        EXPECT_TRUE(s.follow().FollowPlayer) << at;
    }

    // Walking on follows with the new limits; past the right limit the camera
    // stands at it, and a resize there moves it to the new limit.
    s.resize(1280, 720);
    for (float x : {5.0f, 27.9f, 29.5f}) {
        s.player()->transform().setPosition({x, -2.5f, 0});
        s.frames(1);
    }
    EXPECT_NEAR(s.camera().transform().position().x, 27.9f, 1e-4) << "it stopped at the limit";
    s.resize(800, 600);
    EXPECT_NEAR(s.camera().transform().position().x, 29.5f, 1e-4) << "within the wider limit it follows";
    s.player()->transform().setPosition({31, -2.5f, 0});
    s.resize(1280, 720);
    EXPECT_NEAR(s.camera().transform().position().x, 28.1f, 1e-4) << "a narrower limit puts it at the limit";
}

TEST(ScreenChange, BetweenLevelsTheCameraWaitsAtTheNewShapesStart) {
    Shaped s;
    s.resize(1024, 768);
    EXPECT_FLOAT_EQ(s.follow().DifferentPos, 2);
    EXPECT_FLOAT_EQ(s.camera().transform().position().x, -2);
    s.enterLevel(1);
    s.seconds(0.5);
    EXPECT_LE(s.leftEdge(), -8.5f);
}

TEST(ScreenChange, EachAttemptStartsWithoutTheDownButton) {
    GameScene s;
    s.enterLevel(1);
    eng::GameObject& down = *s.play().BtnDown;
    down.setActive(true);  // left over from a pipe or the finish of the last attempt
    s.play().Replay();
    EXPECT_FALSE(down.activeSelf()) << "a replay";
    down.setActive(true);
    s.player()->Lose();
    s.seconds(1.2);
    s.play().DelayRevive();
    s.seconds(1.5);
    EXPECT_FALSE(down.activeSelf()) << "a revive";
    down.setActive(true);
    s.enterLevel(2);
    EXPECT_FALSE(down.activeSelf()) << "the next level";
}
