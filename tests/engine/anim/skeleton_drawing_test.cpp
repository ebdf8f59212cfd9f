// The world renderer draws skeletons from their poses: right way up, mirrored
// or upside down with the object, and not at all when hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/engine/anim/anim_test_util.h"

namespace {

eng::Color pixel(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t v = 0;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool near(eng::Color p, eng::Color q) {
    return std::fabs(p.r - q.r) < 0.04f && std::fabs(p.g - q.g) < 0.04f && std::fabs(p.b - q.b) < 0.04f;
}

}  // namespace

TEST(SkeletonDrawing, ThePlayerIsDrawnWhereItsPoseSays) {
    test::AnimWorld w;
    eng::Renderer& renderer = eng::installRenderer(w.world, 640, 360);
    auto* cam = w.world.createObject("Camera")->addComponent<eng::Camera>();
    cam->orthographicSize = 1;  // 180 pixels per unit, centred 0.4 above the feet
    cam->transform().setPosition({0, 0.4f, 0});
    auto* player = w.make(w.world.assets().get<eng::SkeletonData>("player"), "Player");
    player->transform().setLocalScale({0.5f, 0.5f, 1});
    const eng::Color ink = eng::Color::hex(0x2E2A26), paper = cam->backgroundColor;
    // Screen rows of world heights: y 0.2 is the body, 0.9 is above the head.
    auto row = [](float y) { return static_cast<int>(180 - (y - 0.4f) * 180); };

    SDL_Surface* s = renderer.drawOffscreen(w.world);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 320, row(0.2f)), ink));
    EXPECT_TRUE(near(pixel(s, 320, row(0.9f)), paper));

    player->transform().setLocalScale({-0.5f, -0.5f, 1});  // upside down (and mirrored): it hangs below
    s = renderer.drawOffscreen(w.world);
    EXPECT_TRUE(near(pixel(s, 320, row(-0.2f)), ink));
    EXPECT_TRUE(near(pixel(s, 320, row(0.2f)), paper));

    player->visible = false;
    s = renderer.drawOffscreen(w.world);
    EXPECT_TRUE(near(pixel(s, 320, row(-0.2f)), paper));
}
