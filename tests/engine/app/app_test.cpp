// The app layer: screenshots, the window's input and its trips to the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <set>

#include "engine/app/app_lifecycle.h"
#include "engine/app/screenshot.h"
#include "engine/app/sdl_input.h"
#include "engine/app/window_host.h"
#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace {

using eng::Color;

// Steps a world by hand and checks what the screenshot writer, the SDL input feed and the window
// host do to it, plus how the render path is chosen. Scene builds its members in declaration
// order: the world needs the clock, and the input, renderer and camera are put into that world, so
// the order must stay. Events enter through SdlInput::handle() or through SDL's queue and
// WindowHost::pump(), and the tests read them back from Input after the next runFrame(). Window
// tests pump first, which gives the renderer its size, then run a frame, render and present.
struct Scene {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Input* input = world.addSystem(std::make_unique<eng::Input>());
    eng::Renderer& renderer = eng::installRenderer(world, 320, 180);
    eng::Camera* camera = world.createObject("Camera")->addComponent<eng::Camera>();
};

// Fills in only the type and the key symbol; a test that needs a repeat sets that field on the
// result.
SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

}  // namespace

TEST(App, ScreenshotOfSpritesAndALabelIsWritten) {
    Scene f;
    // Eighteen tiles one unit apart, centred from x = -8.5 to 8.5, make a floor; the first takes
    // the corner sprite.
    for (int i = 0; i < 18; ++i) {
        auto* g = f.world.createObject("ground");
        g->transform().setPosition({-8.5f + i, -3});
        g->addComponent<eng::SpriteRenderer>()->sprite = f.world.assets().get<eng::Sprite>(i == 0 ? "ground_top_left" : "ground_top");
    }
    auto* coin = f.world.createObject("coin");
    coin->transform().setPosition({-2, -1});
    coin->addComponent<eng::SpriteRenderer>()->sprite = f.world.assets().get<eng::Sprite>("coin");
    auto* flag = f.world.createObject("flag");
    flag->transform().setPosition({6, -2.5f});
    flag->addComponent<eng::SpriteRenderer>()->sprite = f.world.assets().get<eng::Sprite>("flag_full");
    auto* canvas = f.world.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    auto* label = f.world.createObject("Title", &canvas->transform())->addComponent<eng::Label>();
    label->gameObject().transform().setLocalPosition({0, 300, 0});
    label->text = "通过 12/20 关卡";
    label->fontSize = 64;
    label->color = Color::hex(0x2E2A26);
    // Replaces the 320x180 the Scene was installed with; the picture read back below must have
    // this size.
    f.renderer.setScreenSize(640, 360);
    f.world.runFrame(1.0 / 60);

    const auto path = std::filesystem::temp_directory_path() / "trapline-render-test" / "shot.png";
    // A picture left by an earlier run would let the read below succeed even if nothing was
    // written now.
    std::filesystem::remove(path);
    ASSERT_TRUE(eng::saveScreenshot(f.world, path.string()));
    std::string problem;
    SDL_Surface* img = eng::readPng(path, problem);
    ASSERT_NE(img, nullptr) << problem;
    EXPECT_EQ(img->w, 640);
    EXPECT_EQ(img->h, 360);
    // Every third pixel both ways gives 214 x 120 samples. The pitch is in bytes, so dividing by 4
    // turns it into a row stride of 32-bit pixels. A frame holding just the clear colour would put
    // a single entry in the set.
    std::set<uint32_t> colours;
    for (int y = 0; y < img->h; y += 3)
        for (int x = 0; x < img->w; x += 3) colours.insert(static_cast<uint32_t*>(img->pixels)[y * img->pitch / 4 + x]);
    EXPECT_GT(colours.size(), 20u) << "not a blank picture";
    SDL_FreeSurface(img);
    // Directories cannot be made under /proc, so this path fails for any user, root included.
    EXPECT_FALSE(eng::saveScreenshot(f.world, "/proc/no/such/dir/shot.png")) << "a failed write is reported";
}

TEST(App, KeysPointersAndAControllerFeedTheInput) {
    Scene f;
    eng::SdlInput feed;
    auto frame = [&] { f.world.runFrame(1.0 / 60); };

    feed.handle(key(SDLK_LEFT, true), *f.input, 1280, 720);
    frame();
    EXPECT_TRUE(f.input->pressed(eng::Key::Left));
    // The key is still down from the first event, so the repeat must leave it held without a
    // second press.
    SDL_Event repeat = key(SDLK_LEFT, true);
    repeat.key.repeat = 1;
    feed.handle(repeat, *f.input, 1280, 720);
    frame();
    EXPECT_TRUE(f.input->held(eng::Key::Left));
    EXPECT_FALSE(f.input->pressed(eng::Key::Left)) << "key repeats are not presses";

    // The mouse in window pixels becomes a pointer in UI units.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 1280;
    click.button.y = 0;
    feed.handle(click, *f.input, 1280, 720);
    frame();
    ASSERT_EQ(f.input->pointerEvents().size(), 1u);
    // The click is at the top right corner. UI space here is 800 units high with its origin in the
    // centre and y upwards, so x = 640 * 800 / 720 = 711.1 and y = 400.
    EXPECT_NEAR(f.input->pointerEvents()[0].ui.x, 1280 / 2.0f * 800 / 720, 1e-3);
    EXPECT_NEAR(f.input->pointerEvents()[0].ui.y, 400, 1e-3);

    // A controller, plugged in while playing: the d-pad moves like the arrows,
    // and a key held by both the keyboard and the pad waits for both to let go.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Six axes, the full set of controller buttons and no hats; the return value is a device
    // index, or negative on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test's own handle, through which it sets buttons and axes; it must stay open until the
    // last of those calls.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    // State set on the virtual stick reaches the queue only when SDL updates its controllers, so
    // the update comes first, then the queue is emptied into the feed, then a frame makes the
    // result readable.
    auto drain = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) feed.handle(e, *f.input, 1280, 720);
        frame();
    };
    // Attaching the device queued an event of its own; this passes it on, and the feed counts the
    // controller from then on.
    drain();
    EXPECT_EQ(feed.controllerCount(), 1u);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    drain();
    EXPECT_TRUE(f.input->pressed(eng::Key::Space)) << "the south button jumps";
    // Left went down on the keyboard at the top of the test and again on the d-pad. This takes
    // away the first holder and leaves the second.
    feed.handle(key(SDLK_LEFT, false), *f.input, 1280, 720);
    frame();
    EXPECT_TRUE(f.input->held(eng::Key::Left)) << "the d-pad still holds left";
    // About 92% of the axis range of 32767. The d-pad is let go in the same batch, so one frame
    // must both drop Left and pick up Right.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    drain();
    EXPECT_FALSE(f.input->held(eng::Key::Left));
    EXPECT_TRUE(f.input->held(eng::Key::Right)) << "the stick moves right";
    // The stick is still pushed right and the south button still down when the device goes, so no
    // release events are set up for them: the removal itself has to free Right and Space.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    drain();
    EXPECT_EQ(feed.controllerCount(), 0u);
    EXPECT_FALSE(f.input->held(eng::Key::Right)) << "unplugging lets go of what the pad held";
    EXPECT_FALSE(f.input->held(eng::Key::Space));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(App, BackgroundSuspendsTheLoopAndReleasesInput) {
    Scene f;
    auto& app = eng::installAppLifecycle(f.world);
    std::vector<bool> heard;
    // Hears true on leaving for the background and false on coming back.
    app.addListener([&](bool bg) { heard.push_back(bg); });
    eng::BootOptions o;
    o.screenWidth = 640;
    o.screenHeight = 360;
    eng::WindowHost host(o);
    ASSERT_TRUE(host.ok()) << SDL_GetError();
    int backgrounds = 0, foregrounds = 0;
    host.onBackground = [&] { ++backgrounds; };
    host.onForeground = [&] { ++foregrounds; };
    ASSERT_TRUE(host.pump(f.world));
    EXPECT_EQ(f.renderer.width(), 640) << "the renderer draws at the window's size";
    // Goes through SDL's queue, not straight to a feed, because the host reads its events from
    // there.
    SDL_Event down = key(SDLK_RIGHT, true);
    SDL_PushEvent(&down);
    ASSERT_TRUE(host.pump(f.world));
    host.beginFrame();
    f.world.runFrame(1.0 / 60);
    ASSERT_TRUE(f.input->held(eng::Key::Right));
    // Taken after the frame above, so the last comparison covers exactly one further frame.
    const double gameTime = f.world.time().timeExact();

    // Minimised, then restored: pump() returns only once the app is back.
    SDL_Event e{};
    // Both events are queued before pump() is called. It waits on this thread until the app is
    // back, so a restore pushed afterwards would never be reached.
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(host.window());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    ASSERT_TRUE(host.pump(f.world));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_FALSE(host.inBackground());
    EXPECT_NEAR(host.beginFrame(), 1.0 / 60, 1e-9) << "the time away is not a frame's time";
    f.world.runFrame(1.0 / 60);
    // No key-up was ever pushed for Right; the release comes from the trip to the background
    // alone.
    EXPECT_FALSE(f.input->held(eng::Key::Right)) << "what was held is let go in the background";
    EXPECT_NEAR(f.world.time().timeExact() - gameTime, 1.0 / 60, 1e-9);

    f.world.render();
    host.present();
    // A quit request is the case where pump() returns false, which tells the caller to end its
    // loop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.pump(f.world));
}

TEST(App, RendererComesFromTheOptionThenTheSetting) {
    struct Case {
        const char* option;  // null: not given
        const char* stored;  // null: no setting
        bool ok;
        eng::RenderPath path;
    };
    // An option that names no path is an error, and so is an empty one, while a bad stored value
    // falls back to Auto without a problem text. Null pointers keep "not given" apart from "given
    // but empty".
    const Case cases[] = {
        {nullptr, nullptr, true, eng::RenderPath::Auto},
        {nullptr, "software", true, eng::RenderPath::Software},
        {"gpu", "software", true, eng::RenderPath::Gpu},  // the command line wins for this run
        {"auto", "gpu", true, eng::RenderPath::Auto},
        {nullptr, "vulkan", true, eng::RenderPath::Auto},  // a stored value that names no path
        {"fast", nullptr, false, eng::RenderPath::Auto},
        {"", nullptr, false, eng::RenderPath::Auto},
    };
    eng::KeyValueStore store;
    eng::KeyValueStore::setCurrent(&store);
    for (const Case& c : cases) {
        // Without this a setting stored by one case would still be there for the next.
        store.deleteAll();
        if (c.stored) store.setString(eng::kRendererSetting, c.stored);
        eng::BootOptions o;
        if (c.option) o.extra["renderer"] = c.option;
        // Starts at a value most cases do not expect, so a path left unwritten shows up, also
        // where the option is refused.
        eng::RenderPath path = eng::RenderPath::Gpu;
        std::string problem;
        const std::string what = std::string("option ") + (c.option ? c.option : "-") + ", setting " + (c.stored ? c.stored : "-");
        EXPECT_EQ(eng::renderPathFromOptions(o, path, problem), c.ok) << what;
        EXPECT_EQ(path, c.path) << what;
        EXPECT_EQ(problem.empty(), c.ok) << what;
    }
    // The current store is a pointer to a local; leaving it set would hand later code a dangling
    // one.
    eng::KeyValueStore::setCurrent(nullptr);
}

// Without a GPU the window is drawn in software straight into its own pixels,
// and keeps drawing there when it is resized (the old pixels are gone then).
TEST(App, SoftwareWindowDrawsIntoTheWindowAcrossAResize) {
    Scene f;
    f.camera->backgroundColor = Color::hex(0x3366CC);
    auto* box = f.world.createObject("Box");
    auto* sprite = box->addComponent<eng::SpriteRenderer>();
    sprite->sprite = f.world.assets().get<eng::Sprite>("rect");
    sprite->color = Color::hex(0xFF0000);
    // The box sits at the origin, under the camera, so it covers the centre of the window but
    // stays clear of the corner.
    box->transform().setLocalScale({2, 2, 1});
    eng::BootOptions o;
    o.screenWidth = 320;
    o.screenHeight = 180;
    o.extra["renderer"] = "software";
    eng::WindowHost host(o);
    ASSERT_TRUE(host.ok()) << SDL_GetError();
    ASSERT_TRUE(host.pump(f.world));
    ASSERT_TRUE(f.renderer.windowSoftware());
    EXPECT_EQ(f.renderer.windowDriver(), "software");
    // Asks for the window surface on each call, since SDL invalidates the old one on a resize.
    // SDL_GetRGB goes through the surface's format, so the result is 0xRRGGBB whatever the channel
    // order; the indexing does assume four bytes a pixel.
    auto pixel = [&](int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(host.window());
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    };
    // The first round draws at the size the window was made with, the second after a resize to one
    // and a half times that. The renderer learns the new size in pump(), so that call must come
    // before the frame.
    for (auto [w, h] : {std::pair{320, 180}, std::pair{480, 270}}) {
        if (w != 320) {
            SDL_SetWindowSize(host.window(), w, h);
            ASSERT_TRUE(host.pump(f.world));
            EXPECT_EQ(f.renderer.width(), w) << "the screen follows the window";
        }
        f.world.runFrame(1.0 / 60);
        f.world.render();
        host.present();
        EXPECT_EQ(pixel(w / 2, h / 2), 0xFF0000u) << w << "x" << h << ": the box at the centre";
        EXPECT_EQ(pixel(2, 2), 0x3366CCu) << w << "x" << h << ": the background at the corner";
    }
}

TEST(App, ScriptedBackgroundPassesRealTimeOnly) {
    Scene f;
    auto& app = eng::installAppLifecycle(f.world);
    std::vector<bool> heard;
    app.addListener([&](bool bg) { heard.push_back(bg); });
    auto* script = f.world.addSystem(std::make_unique<eng::InputScript>(eng::InputScript::parse("2 background 30\n", "s.txt")));
    script->bind(*f.input);
    for (int i = 0; i < 5; ++i) {
        // The virtual clock does not move by itself, so it is advanced along with the frame's own
        // time.
        f.clock.advance(0.1);
        f.world.runFrame(0.1);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_NEAR(f.world.time().timeExact(), 0.5, 1e-9);
    // Five frames of 0.1 s plus the 30 s away make 30.5, while game time above counts the frames
    // alone.
    EXPECT_NEAR(f.world.time().realtimeExact(), 30.5, 1e-6) << "real time passed while away";
    // A duration that is not a number is refused while parsing, before any frame runs.
    EXPECT_THROW(eng::InputScript::parse("1 background soon\n", "s.txt"), eng::ScriptError);
}
