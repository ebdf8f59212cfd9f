// World drawing: order, flips, culling, shapes, lines, text and sizes from the manifest.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace {

using eng::Color;
using eng::Vec3;

// A 320x180 picture with the camera at the origin: 18 pixels a unit.
struct Scene {
    // Members are initialised in this order: the world takes the clock, and the renderer is
    // installed into the finished world before the constructor body adds a camera.
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Renderer& renderer = eng::installRenderer(world, 320, 180);
    eng::Camera* camera;
    Scene() {
        camera = world.createObject("Camera")->addComponent<eng::Camera>();
        // Probes look for this paper colour wherever nothing should have been drawn.
        camera->backgroundColor = Color::hex(0xF3E6CC);
    }
    eng::SpriteRenderer* rect(const char* name, Vec3 at, float size, Color c, int order = 0) {
        auto* o = world.createObject(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale({size, size, 1});
        auto* r = o->addComponent<eng::SpriteRenderer>();
        r->sprite = world.assets().get<eng::Sprite>("rect");
        r->color = c;
        r->sortingOrder = order;
        return r;
    }
    SDL_Surface* draw() {
        // One frame of a sixtieth of a second runs before the picture is taken, so objects created
        // since the last draw have been through an update.
        world.runFrame(1.0 / 60);
        return renderer.drawOffscreen(world);
    }
    // The colour drawn at a world point, as 0xRRGGBB.
    static unsigned at(SDL_Surface* s, const eng::View& v, eng::Vec2 world) {
        // With 18 pixels a unit, world (0.25, 0) falls 4.5 pixels right of the centre at 160, and
        // the cast cuts 164.5 to column 164. The pitch is in bytes, hence the division by 4, and
        // the mask drops the top byte.
        const eng::Vec2 px = v.toScreen(world);
        const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
        const auto p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
        return p & 0xFFFFFFu;
    }
    // Holds only while the screen is 320 by 180; after a change of screen size the probe would
    // read the wrong pixel.
    unsigned at(SDL_Surface* s, eng::Vec2 world) const { return at(s, camera->view(320, 180), world); }
};

// Left half red, right half blue, top row green: shows every flip.
std::shared_ptr<eng::Sprite> marked() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    // Four of 16 rows at 8 pixels a unit make the green band half a unit high: it covers y 0.5 to
    // 1, with red and blue below it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                y < 4 ? 0xFF00FF00u : x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    auto sprite = eng::makeImageSprite("marked", s, 8);  // 2 by 2 units
    SDL_FreeSurface(s);
    return sprite;
}

}  // namespace

TEST(Render, SortingOrderThenHierarchyAndHiddenPiecesSkipped) {
    Scene f;
    // At size 2 red covers x -1 to 1, blue 0 to 2 and green -2 to 0, so the probes at 0.25 and
    // -0.25 each land where two of them overlap.
    f.rect("red", {0, 0}, 2, Color::hex(0xFF0000), 1);
    f.rect("blue", {1, 0}, 2, Color::hex(0x0000FF), 0);   // later in the hierarchy, lower order: below red
    f.rect("green", {-1, 0}, 2, Color::hex(0x00FF00), 1); // same order as red, later: above it
    f.rect("off", {-4, 0}, 1, Color::hex(0x000000))->setEnabled(false);
    f.rect("gone", {4, 0}, 1, Color::hex(0x000000))->gameObject().setActive(false);
    // The camera sees about 8.9 units to either side (320 / 18 / 2), so x 500 is far outside.
    f.rect("far", {500, 0}, 1, Color::hex(0x000000));
    // Covers y 2.5 to 3.5, clear of the other squares, so it blends with the background alone.
    auto* half = f.rect("half", {0, 3}, 1, Color::hex(0x000000, 0.5f));
    SDL_Surface* s = f.draw();
    ASSERT_NE(s, nullptr);
    struct Probe {
        eng::Vec2 at;
        unsigned rgb;
    } probes[] = {
        {{0.25f, 0}, 0xFF0000},   // red over blue
        {{1.75f, 0}, 0x0000FF},   // blue alone
        {{-0.25f, 0}, 0x00FF00},  // green over red
        {{-4, 0}, 0xF3E6CC},      // disabled renderer
        {{4, 0}, 0xF3E6CC},       // inactive object
        {{0, 4.5f}, 0xF3E6CC},    // background
    };
    for (auto& p : probes) EXPECT_EQ(Scene::at(s, f.camera->view(320, 180), p.at), p.rgb) << p.at.x << "," << p.at.y;
    // The shift leaves the red channel: 243 at half strength is about 121, and the tolerance of 2
    // absorbs rounding of the alpha and of the blend.
    const unsigned blended = f.at(s, {0, 3});
    EXPECT_NEAR(static_cast<int>(blended >> 16), 0xF3 / 2, 2) << "half-transparent black over the paper";
    EXPECT_GE(f.renderer.stats().culled, 1) << "the far sprite is culled";
    EXPECT_EQ(half->drawnSize().x, 1.0f);
}

TEST(Render, FlipsMirrorsAndRotations) {
    // Expected colours come from turning the probe point back into the picture. For the quarter
    // turn, counter-clockwise, (-0.7, -0.1) goes back to (-0.1, 0.7), in the green band, and (0.1,
    // 0.85) to (0.85, -0.1), in the blue half.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float scaleX, rotation;
        unsigned left, top;  // colours at the left-middle and the top-centre of the picture
    } cases[] = {
        {"plain", false, false, 1, 0, 0xFF0000, 0x00FF00},
        {"flipX", true, false, 1, 0, 0x0000FF, 0x00FF00},
        {"negative scale", false, false, -1, 0, 0x0000FF, 0x00FF00},
        {"flip and negative scale", true, false, -1, 0, 0xFF0000, 0x00FF00},
        {"flipY", false, true, 1, 0, 0xFF0000, 0x0000FF},
        {"half turn", false, false, 1, 180, 0x0000FF, 0xFF0000},
        {"quarter turn", false, false, 1, 90, 0x00FF00, 0x0000FF},
        {"turned 30", false, false, 1, 30, 0xFF0000, 0x00FF00},
        {"turned 30 and mirrored", false, false, -1, 30, 0x0000FF, 0x00FF00},
        {"turned 30 and flipY", false, true, 1, 30, 0xFF0000, 0x0000FF},
    };
    auto sprite = marked();
    for (const Case& c : cases) {
        // A new scene for each case keeps the previous case's object out of the picture; the
        // sprite itself is shared.
        Scene f;
        auto* o = f.world.createObject("o");
        o->transform().setLocalScale({c.scaleX, 1, 1});
        o->transform().setRotation(c.rotation);
        auto* r = o->addComponent<eng::SpriteRenderer>();
        r->sprite = sprite;
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        SDL_Surface* s = f.draw();
        // Both probes sit a little off the axes, because the border between red and blue runs
        // along x = 0.
        EXPECT_EQ(f.at(s, {-0.7f, -0.1f}), c.left) << c.name;
        EXPECT_EQ(f.at(s, {0.1f, 0.85f}), c.top) << c.name;
        // The corners of the 2 by 2 picture lie 1.41 units from its centre, so a point 1.5 away is
        // outside at every rotation.
        EXPECT_EQ(f.at(s, {0, 1.5f}), 0xF3E6CCu) << c.name << ": nothing outside the picture";
    }
}

TEST(Render, ManifestSpritesShapesAndErrors) {
    Scene f;
    auto pole = f.world.assets().get<eng::Sprite>("flag_pole");
    EXPECT_FLOAT_EQ(pole->size().x, 0.5f);
    EXPECT_FLOAT_EQ(pole->size().y, 4.25f);
    EXPECT_FLOAT_EQ(pole->pivot.y, 0.0f);
    auto platform = f.world.assets().get<eng::Sprite>("platform");
    EXPECT_TRUE(platform->sliced());
    EXPECT_FALSE(platform->opaque());
    EXPECT_TRUE(f.world.assets().get<eng::Sprite>("ground")->opaque()) << "drawn without blending";

    auto* r = f.world.createObject("platform")->addComponent<eng::SpriteRenderer>();
    r->sprite = platform;
    // In the default draw mode the width is the sprite's own 3 units; the size field counts only
    // once the mode is Sliced.
    EXPECT_FLOAT_EQ(r->drawnSize().x, 3.0f);
    r->drawMode = eng::SpriteDrawMode::Sliced;
    r->size = {5, 0.4375f};
    EXPECT_FLOAT_EQ(r->drawnSize().x, 5.0f) << "a sliced renderer takes its own size";

    try {
        f.world.assets().get<eng::Sprite>("no_such_sprite");
        FAIL() << "an unknown sprite must not load";
    } catch (const std::exception& e) {
        // The message must name the sprite asked for, so that a misspelt name can be found from
        // the error alone.
        EXPECT_NE(std::string(e.what()).find("no_such_sprite"), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.world.assets().get<eng::Sprite>("circle")->shape, eng::SpriteShape::Circle);
}

// The catalogue's sizes stand for the files' until a picture is first drawn.
TEST(Render, PicturesTakeTheSizeTheCatalogueGives) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("trapline-sprites-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "sprites");
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string problem;
    ASSERT_TRUE(eng::writePng(png, dir / "sprites" / "a.png", problem)) << problem;
    SDL_FreeSurface(png);
    // The temporary stream closes at the end of this statement, so the catalogue is complete on
    // disk before a scene reads it.
    std::ofstream(dir / "sprites" / "sprites.json") << R"({"sprites": [
        {"name": "given", "file": "a.png", "width": 4, "height": 2},
        {"name": "wrong", "file": "a.png", "width": 8, "height": 2},
        {"name": "header", "file": "a.png"},
        {"name": "zero", "file": "a.png", "width": 0, "height": 2},
        {"name": "half", "file": "a.png", "width": 4},
        {"name": "gone", "file": "gone.png", "width": 4, "height": 2}]})";
    {
        // The scene lives in an inner block, so its world and assets are gone before the folder is
        // removed.
        Scene f;
        f.world.assets().contentDir = dir;
        auto sprite = [&](const char* name) { return f.world.assets().get<eng::Sprite>(name); };
        EXPECT_EQ(sprite("given")->width, 4);
        EXPECT_NE(sprite("given")->pixels(), nullptr);
        EXPECT_EQ(sprite("header")->width, 4) << "read from the file when the catalogue gives none";
        // The lookup trusts the catalogue and reports 8; the mismatch with the 4-pixel file shows
        // only when the pixels are asked for.
        EXPECT_EQ(sprite("wrong")->width, 8);
        EXPECT_EQ(sprite("wrong")->pixels(), nullptr) << "a file of another size is not drawn";
        // A missing file does not make the lookup throw when the catalogue gives a size; the
        // sprite merely has no pixels.
        EXPECT_EQ(sprite("gone")->pixels(), nullptr);
        // Leaving out both sizes is allowed, as "header" shows, but a zero or just one of the two
        // is an error. ADD_FAILURE lets the loop go on to the second name.
        for (const char* bad : {"zero", "half"}) {
            try {
                sprite(bad);
                ADD_FAILURE() << bad << " loaded";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("must be a whole number of pixels"), std::string::npos) << e.what();
            }
        }
    }
    fs::remove_all(dir);
}

TEST(Render, EveryShippedPictureHasTheSizeItsCatalogueGives) {
    const auto dir = eng::defaultContentDir() / "sprites";
    std::ifstream in(dir / "sprites.json");
    const auto catalogue = nlohmann::json::parse(in);
    int files = 0;
    for (const auto& e : catalogue.at("sprites")) {
        if (!e.contains("file")) continue;
        ++files;
        int w = 0, h = 0;
        std::string problem;
        ASSERT_TRUE(eng::readPngSize(dir / e.at("file").get<std::string>(), w, h, problem)) << problem;
        // A missing width or height reads as 0, which no PNG has, so an entry that leaves its size
        // out fails here too.
        EXPECT_EQ(e.value("width", 0), w) << e.at("name");
        EXPECT_EQ(e.value("height", 0), h) << e.at("name");
    }
    // Without this, a catalogue with no file entries would pass with nothing compared.
    EXPECT_GT(files, 0);
}

TEST(Render, LinesTextMeshesAndTweensThroughTint) {
    Scene f;
    auto* line = f.world.createObject("line")->addComponent<eng::LineRenderer>();
    line->start = {-8, -2};
    line->end = {8, -2};
    line->width = 0.3f;
    line->color = Color::hex(0x2E2A26);
    auto* diag = f.world.createObject("diag")->addComponent<eng::LineRenderer>();
    diag->start = {-3, 1};
    diag->end = {-1, 3};
    diag->width = 0.3f;
    diag->color = Color::hex(0xD9483B);
    auto* board = f.world.createObject("board");
    board->transform().setPosition({3, 2, 0});
    auto* text = board->addComponent<eng::TextMesh>();
    text->text = "Collect 3 Coins";
    text->fontSize = 1;
    SDL_Surface* s = f.draw();
    EXPECT_EQ(f.at(s, {5, -2}), 0x2E2A26u);
    EXPECT_EQ(f.at(s, {-2, 2}), 0xD9483Bu);
    // This point is 0.71 units from the diagonal, whose half-width is 0.15: the stroke must be
    // turned, not filled in as a box.
    EXPECT_EQ(f.at(s, {-2, 1}), 0xF3E6CCu);
    int inked = 0;
    const eng::View v = f.camera->view(320, 180);
    // Samples about 100 by 16 points, 0.9 pixels apart, around the board at (3, 2). The low
    // threshold keeps the check independent of exact letter shapes.
    for (float x = 0.5f; x < 5.5f; x += 0.05f)
        for (float y = 1.6f; y < 2.4f; y += 0.05f) inked += Scene::at(s, v, {x, y}) != 0xF3E6CCu;
    EXPECT_GT(inked, 50) << "the board's text is drawn";

    // Alpha tweens reach every renderer through the tint, children included.
    auto* tween = board->addComponent<eng::TweenAlpha>();
    tween->from = 1;
    tween->to = 0.25f;
    // The child joins after the tween was added, so sampling has to reach children present at that
    // moment.
    auto* child = f.world.createObject("child", &board->transform())->addComponent<eng::SpriteRenderer>();
    tween->sample(1);
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    EXPECT_FLOAT_EQ(child->color.a, 0.25f);
}

// A one-colour picture stretched over the screen (a shade fading in) is a fill:
// nothing is pre-scaled for it, however large, and its tint still shows. Many
// large pictures keep the pre-scaled ones within the software budget.
TEST(Render, LargePicturesStayWithinTheBudget) {
    Scene f;
    auto* shade = f.world.createObject("Shade");
    shade->transform().setLocalScale({400, 200, 1});  // 25 by 12.5 units: beyond the screen
    auto* r = shade->addComponent<eng::SpriteRenderer>();
    r->sprite = f.world.assets().get<eng::Sprite>("white");
    ASSERT_NE(r->sprite->uniformColor(), nullptr);
    // The colour is compared only at full alpha, where no background shows through; the cache must
    // stay empty at every step.
    for (int i = 1; i <= 10; ++i) {
        r->color = Color::hex(0x2E2A26, i / 10.0f);
        SDL_Surface* s = f.draw();
        EXPECT_EQ(f.renderer.stats().cachedBytes, 0u) << "frame " << i;
        if (i == 10) {
            EXPECT_EQ(f.at(s, {0, 0}), 0x2E2A26u) << "the shade, fully faded in";
        }
    }
    shade->setActive(false);

    // Pictures of many sizes at once: far more than the budget if all were kept.
    f.renderer.setScreenSize(1280, 720);
    for (int i = 0; i < 40; ++i) {
        auto* o = f.world.createObject("Ground");
        // The horizontal scales run from 8 to 17.75 and no two are equal, so one pre-scaled
        // picture cannot serve two objects.
        o->transform().setLocalScale({8.0f + i * 0.25f, 4.5f, 1});
        o->addComponent<eng::SpriteRenderer>()->sprite = f.world.assets().get<eng::Sprite>("ground");
    }
    // Repeated draws check that the limit of 24 MiB also holds when a frame starts with a cache
    // already filled.
    for (int i = 0; i < 3; ++i) {
        f.draw();
        EXPECT_LE(f.renderer.stats().cachedBytes, size_t{24} << 20);
    }
}
