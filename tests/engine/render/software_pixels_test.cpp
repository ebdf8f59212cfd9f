// On a picture of known pixels the painter draws fills, pictures and text
// itself; what it draws is exactly what SDL's software renderer draws for the
// same calls (a painter that draws through SDL alone is the reference).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/painter.h"
#include "engine/render/pixel_rows.h"
#include "engine/render/sprite.h"

namespace {

// Two copies of one picture of noise: the reference painter draws through SDL,
// the other onto the pixels it is given.
struct Pair {
    static constexpr int W = 131, H = 75;  // odd sizes: rows that end between four-pixel steps
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(sdl);
    SDL_Renderer* ourRenderer = SDL_CreateSoftwareRenderer(ours);
    std::unique_ptr<eng::Painter> reference, painter;

    explicit Pair(unsigned seed, std::shared_ptr<eng::FontSet> fonts = nullptr) {
        reference = std::make_unique<eng::Painter>(sdlRenderer, fonts, nullptr);
        painter = std::make_unique<eng::Painter>(ourRenderer, fonts, ours);
        std::mt19937 rng(seed);
        auto* a = static_cast<uint32_t*>(sdl->pixels);
        auto* b = static_cast<uint32_t*>(ours->pixels);
        for (int i = 0; i < W * H; ++i) a[i] = b[i] = rng() & 0xFFFFFFu;
        // The first row holds every channel value, dark to light.
        for (int x = 0; x < W; ++x) a[x] = b[x] = static_cast<uint32_t>(x * 255 / (W - 1)) * 0x010101u;
    }
    ~Pair() {
        reference.reset();
        painter.reset();
        SDL_DestroyRenderer(sdlRenderer);
        SDL_DestroyRenderer(ourRenderer);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(ours);
    }
    void both(const std::function<void(eng::Painter&)>& draw) {
        draw(*reference);
        draw(*painter);
    }
    // The first pixel that differs in colour, or "".
    std::string difference() {
        reference->flush();
        painter->flush();
        const auto* a = static_cast<const uint32_t*>(sdl->pixels);
        const auto* b = static_cast<const uint32_t*>(ours->pixels);
        for (int i = 0; i < W * H; ++i)
            if ((a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu)) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): SDL %06X, painter %06X", i % W, i / W, a[i] & 0xFFFFFFu,
                              b[i] & 0xFFFFFFu);
                return text;
            }
        return "";
    }
};

// 40 by 30: an opaque middle, a soft edge through every alpha, clear corners,
// a half-clear band and a colour gradient.
std::shared_ptr<eng::Sprite> softPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const float d = std::hypot((x - 19.5f) / 20.0f, (y - 14.5f) / 15.0f);
            uint32_t a = d < 0.6f ? 255 : d > 1.0f ? 0 : static_cast<uint32_t>((1.0f - d) / 0.4f * 255);
            if (y >= 12 && y < 15) a = 128;
            const uint32_t rgb = static_cast<uint32_t>(x * 6) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x40;
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | rgb;
        }
    auto sprite = eng::makeImageSprite("soft", s, 1);
    SDL_FreeSurface(s);
    return sprite;
}

std::shared_ptr<eng::Sprite> opaquePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 256; ++i) static_cast<uint32_t*>(s->pixels)[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305);
    auto sprite = eng::makeImageSprite("opaque", s, 1);
    SDL_FreeSurface(s);
    return sprite;
}

// Columns of short clear, opaque and half-clear stretches side by side: the
// stretches a soft edge or a grille leaves between its blended pixels.
std::shared_ptr<eng::Sprite> stripedPicture() {
    const uint32_t alphas[] = {0, 0, 90, 255, 255, 255, 200, 0, 0, 0, 255, 30, 255, 255, 255, 255, 255, 255, 255, 255, 120, 0};
    constexpr int W = sizeof alphas / sizeof alphas[0], H = 9;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                alphas[(x + y) % W] << 24 | static_cast<uint32_t>(x * 11) << 16 | static_cast<uint32_t>(y * 25) << 8 | 0x90;
    auto sprite = eng::makeImageSprite("striped", s, 1);
    SDL_FreeSurface(s);
    return sprite;
}

}  // namespace

// The fast paths are on where SDL's blits use the painter's arithmetic (on
// x86-64 they do); elsewhere pictures go through SDL, slower but the same.
TEST(SoftwarePixels, SdlBlendsAsThePainterDoes) { EXPECT_TRUE(eng::pixel_rows::blendsLikeSdl()); }

// Translucent fills (shades, veils, fades) in every other alpha and several
// colours: whole, partly off the picture, three pixels wide, within a clip.
TEST(SoftwarePixels, BlendedFillsMatchSdl) {
    struct Case {
        eng::PixelRect rect;
        bool clip;
    };
    const Case cases[] = {
        {{0, 0, Pair::W, Pair::H}, false}, {{-10, -4, 30, 9}, false},  {{3, 2, 6, 71}, false},
        {{50, 10, 200, 100}, false},       {{0, 0, Pair::W, Pair::H}, true},
    };
    const uint32_t colours[] = {0xF3E6CC, 0x2E2A26, 0xFFFFFF, 0x000000, 0xD9483B};
    unsigned seed = 0;
    for (const Case& c : cases)
        for (uint32_t rgb : colours)
            for (int a = 1; a <= 255; a += 2) {
                Pair p(++seed);
                p.both([&](eng::Painter& painter) {
                    if (c.clip) painter.pushClip({5, 3, 40, 17});
                    painter.fillRect(c.rect, eng::Color::hex(rgb, a / 255.0f));
                });
                ASSERT_EQ(p.difference(), "") << "colour " << std::hex << rgb << " alpha " << std::dec << a << ", rect "
                                              << c.rect.x0 << "," << c.rect.y0 << (c.clip ? " clipped" : "");
            }
}

// Pre-scaled pictures with soft edges, opaque ones, tinted, faded, flipped,
// 9-sliced, cut by the picture's edge and by a clip.
TEST(SoftwarePixels, PicturesMatchSdl) {
    ASSERT_TRUE(eng::pixel_rows::blendsLikeSdl()) << "the painter would draw through SDL: nothing to compare";
    const auto soft = softPicture(), opaque = opaquePicture(), striped = stripedPicture();
    auto sliced = softPicture();
    sliced->slice = {12, 8, 12, 8};
    struct Case {
        const char* what;
        const eng::Sprite* sprite;
        eng::PixelRect dst;
        eng::Color color;
        bool flipX = false, flipY = false;
        eng::SpriteDrawMode mode = eng::SpriteDrawMode::Simple;
        bool clip = false;
    };
    const eng::Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"natural size", soft.get(), {10, 10, 50, 40}, white},
        {"enlarged", soft.get(), {5, 7, 102, 70}, white},
        {"shrunk", soft.get(), {60, 3, 83, 20}, white},
        {"tinted", soft.get(), {10, 10, 50, 40}, {0.9f, 0.4f, 0.2f, 1}},
        {"faded", soft.get(), {10, 10, 50, 40}, {1, 1, 1, 0.45f}},
        {"flipped", soft.get(), {20, 5, 77, 46}, white, true, true},
        {"9-sliced", sliced.get(), {4, 4, 127, 61}, white, false, false, eng::SpriteDrawMode::Sliced},
        {"off the left and the bottom", soft.get(), {-21, 50, 37, 95}, white},
        {"off the right and the top", soft.get(), {110, -13, 150, 17}, white},
        {"clipped", soft.get(), {5, 7, 102, 70}, white, false, false, eng::SpriteDrawMode::Simple, true},
        {"opaque", opaque.get(), {30, 20, 71, 61}, white},
        {"opaque, faded", opaque.get(), {30, 20, 71, 61}, {1, 1, 1, 0.5f}},
        {"opaque, clipped", opaque.get(), {30, 20, 71, 61}, white, false, false, eng::SpriteDrawMode::Simple, true},
        {"opaque, narrower than a run", opaque.get(), {40, 30, 45, 52}, white},
        {"short stretches", striped.get(), {7, 5, 29, 14}, white},
        {"short stretches, enlarged and cut", striped.get(), {-9, 20, 80, 60}, white},
    };
    unsigned seed = 100;
    for (const Case& c : cases) {
        Pair p(++seed);
        p.both([&](eng::Painter& painter) {
            if (c.clip) painter.pushClip({33.4f, 25.6f, 60.2f, 50.7f});
            eng::SpriteDraw d;
            d.dst = c.dst;
            d.color = c.color;
            d.flipX = c.flipX;
            d.flipY = c.flipY;
            d.mode = c.mode;
            painter.drawSprite(*c.sprite, d);
            // Drawn twice: the second time from the pictures kept.
            painter.drawSprite(*c.sprite, d);
        });
        EXPECT_EQ(p.difference(), "") << c.what;
    }
}

// Text drawn whole (by the painter) and faded (through SDL) over noise.
TEST(SoftwarePixels, TextMatchesSdl) {
    auto fonts = std::make_shared<eng::FontSet>(eng::defaultContentDir() / "fonts" / "fonts.json");
    ASSERT_FALSE(fonts->empty());
    for (float alpha : {1.0f, 0.6f}) {
        Pair p(7, fonts);
        p.both([&](eng::Painter& painter) {
            eng::TextRequest r;
            r.text = "Trapline 12/20";
            r.pixelSize = 24;
            r.color = eng::Color::hex(0x2E2A26);
            const eng::TextImage img = painter.text(r);
            painter.drawText(img, -6, 20, alpha);
            painter.pushClip({20, 0, 90, 38});
            painter.drawText(img, 10, 25, alpha);
            painter.popClip();
        });
        EXPECT_EQ(p.difference(), "") << "alpha " << alpha;
    }
}
