/*
 * Opens the SDL window, runs the world's frames in it and paces them to the target rate.
 * runWindowLoop() repeats pump(), beginFrame(), the world's update and drawing, and present();
 * pump() blocks while the app is in the background. The renderer belongs to the world, not to the
 * host, so the host keeps a life token beside its pointer and checks it before using the renderer.
 * The boot registrations at the end add the command line option, check its value early and install
 * the loop.
 */
#include "engine/app/window_host.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/app/app_lifecycle.h"
#include "engine/app/window_stats.h"
#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/store/key_value_store.h"

namespace eng {

namespace {

// Set once a window exists and cleared by that host's destructor, so it is null when the window
// could not be opened.
WindowHost* g_current = nullptr;

constexpr const char* kRendererOption = "renderer";

double seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

// The command line wins over the stored setting, and the two fail differently. A bad option
// returns false with `problem` filled in, while a bad setting is only logged and becomes auto, so
// an old save cannot stop the start.
bool renderPathFromOptions(const BootOptions& options, RenderPath& path, std::string& problem) {
    path = RenderPath::Auto;
    if (auto it = options.extra.find(kRendererOption); it != options.extra.end()) {
        if (enumFromName(it->second, path)) return true;
        problem = "--renderer needs auto, gpu or software, got '" + it->second + "'";
        return false;
    }
    const std::string stored = KeyValueStore::current().getString(kRendererSetting, "auto");
    if (!enumFromName(stored, path)) {
        log::warning("the \"" + std::string(kRendererSetting) + "\" setting '" + stored + "' is not auto, gpu or software: auto");
        path = RenderPath::Auto;
    }
    return true;
}

WindowHost::WindowHost(const BootOptions& options) {
    std::string problem;
    if (!renderPathFromOptions(options, renderPath_, problem)) log::warning(problem + "; auto");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Keeps SDL from reporting the mouse as a touch as well, which could feed one click in as two
    // pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    // Records what was really started, so the destructor quits exactly that. Controllers are
    // optional: without them the window still opens.
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;
    else log::warning(std::string("no game controllers: ") + SDL_GetError());
    // Sizes below 16, zero and negative ones included, are raised to 16.
    window_ = SDL_CreateWindow("Trapline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(16, options.screenWidth),
                               std::max(16, options.screenHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Without a window pump() returns false at once.
    if (!window_) log::error(std::string("cannot open a window: ") + SDL_GetError());
    else g_current = this;
}

WindowHost* WindowHost::current() { return g_current; }

WindowHost::~WindowHost() {
    if (g_current == this) g_current = nullptr;
    // The renderer may outlive the host, so it has to drop the window before the window is
    // destroyed. An expired token means it is already gone and the pointer must not be used. SDL
    // itself is quit last.
    if (!rendererAlive_.expired() && renderer_) renderer_->detachWindow();
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void WindowHost::attach(World& world) {
    world_ = &world;
    Renderer* r = world.system<Renderer>();
    if (!r) {
        log::warning("the world has no renderer; the window stays empty");
        renderer_ = nullptr;
        rendererAlive_.reset();
        return;
    }
    // Comparing the pointers is not enough: a new renderer can be given the address of a destroyed
    // one, and then it still needs the window.
    if (r == renderer_ && !rendererAlive_.expired()) return;
    renderer_ = r;
    rendererAlive_ = r->lifeToken();
    r->attachWindow(window_, vsyncWanted_, renderPath_);
    windowStats().renderer = r->windowDriver();
}

void WindowHost::setBackground(World& world, bool background) {
    // Every window event ends up here, so most calls repeat the current state and must do nothing.
    if (background == background_) return;
    background_ = background;
    if (background) {
        // handle() drops input events while in the background, so a key released there would
        // otherwise stay down. This also happens before the listeners hear of the change.
        if (auto* input = world.system<Input>()) input_.releaseAll(*input);
    } else {
        resumed_ = true;  // the time away is not frame time
    }
    if (auto* app = world.system<AppLifecycle>()) app->setBackground(background);
    if (background && onBackground) onBackground();
    if (!background && onForeground) onForeground();
}

void WindowHost::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        // SDL refused, so the flag goes back to what the window really shows.
        fullscreen_ = !fullscreen_;
    }
}

void WindowHost::handle(World& world, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return;
        // These two switch the state directly and leave focused_ and minimized_ alone.
        case SDL_APP_WILLENTERBACKGROUND: setBackground(world, true); return;
        case SDL_APP_DIDENTERFOREGROUND: setBackground(world, false); return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (renderer_ && !rendererAlive_.expired()) {
                        // A renderer that draws into the window is told to deal with the new size
                        // itself. Otherwise the window's size is handed over as the screen size,
                        // unless a side is zero.
                        if (renderer_->windowRenderer()) {
                            renderer_->windowResized();
                        } else {
                            int w = 0, h = 0;
                            SDL_GetWindowSize(window_, &w, &h);
                            if (w > 0 && h > 0) renderer_->setScreenSize(w, h);
                        }
                    }
                    break;
                default: break;
            }
            // Worked out afresh after each window event: a restored window without focus, or a
            // focused one still minimised, stays in the background.
            setBackground(world, minimized_ || !focused_);
            return;
        default: break;
    }
    Input* input = world.system<Input>();
    if (!input || background_) return;
    // The key is also passed on below, so the game sees it as Key::Fullscreen too.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    input_.handle(e, *input, w, h);
}

bool WindowHost::pump(World& world) {
    if (!window_) return false;
    // Done before the events are read, because a size change among them goes straight to the
    // renderer. A different world or a dead renderer both call for attaching again.
    if (world_ != &world || rendererAlive_.expired()) attach(world);
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e)) handle(world, e);
    // In the background the loop stands still until the app returns.
    while (!quit_ && background_ && SDL_WaitEvent(&e)) handle(world, e);
    return !quit_ && !world.quitRequested();
}

double WindowHost::beginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const int fps = world_ ? std::max(1, world_->time().targetFrameRate()) : 60;
    // The first frame has no earlier start, and the first one after a return would count the whole
    // absence. Both are given one frame at the target rate instead, 1/60 s at 60 fps.
    double dt = resumed_ || frameStart_ == 0 ? 1.0 / fps : seconds(now - frameStart_);
    resumed_ = false;
    frameStart_ = now;
    return dt;
}

void WindowHost::present() {
    if (renderer_ && !rendererAlive_.expired()) renderer_->present();
    WindowStats& stats = windowStats();
    stats.presentedNow();
    if (stats.presented == 1)
        log::info("first frame drawn " + std::to_string(static_cast<int>(stats.firstPresentMs)) + " ms after start");
    // Wait out the rest of the frame at the target rate. A renderer that claims
    // vsync but returned in under half a frame (no display to wait for) is paced too.
    const int fps = world_ ? world_->time().targetFrameRate() : 60;
    const bool vsync = renderer_ && !rendererAlive_.expired() && renderer_->vsync();
    // A target rate of zero or less means no waiting here.
    if (fps <= 0 || frameStart_ == 0) return;
    const double frame = 1.0 / fps;
    // At 60 fps a frame is 16.7 ms. If vsync brings us here 10 ms after the frame began, that was
    // a real wait and we return; after 3 ms we sleep for the remaining 13.7 ms.
    if (vsync && seconds(SDL_GetPerformanceCounter() - frameStart_) > frame * 0.5) return;
    // One sleep to the frame's end: the system wakes us within a fraction of a
    // millisecond, and spinning for the last of it would cost that much CPU a frame.
    const double left = frame - seconds(SDL_GetPerformanceCounter() - frameStart_);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

int runWindowLoop(World& world, const BootOptions& options) {
    WindowHost host(options);
    if (!host.ok()) return 1;
    // No frame count means no limit. The count is tested before pump(), so a limit of 0 runs no
    // frame at all.
    const int64_t limit = options.frames.value_or(-1);
    for (int64_t n = 0; (limit < 0 || n < limit) && host.pump(world); ++n) {
        const double dt = host.beginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        world.runFrame(dt);
        const auto t1 = std::chrono::steady_clock::now();
        world.render();
        if (n == 0) {
            using ms = std::chrono::duration<double, std::milli>;
            log::info("first frame: update " + std::to_string(ms(t1 - t0).count()) + " ms, drawing " +
                      std::to_string(ms(std::chrono::steady_clock::now() - t1).count()) + " ms");
        }
        host.present();
    }
    return 0;
}

namespace {
const bool kBooted = [] {
    boot::addOption(kRendererOption,
                    "auto|gpu|software  how the window draws (default: the \"Renderer\" setting, else auto: "
                    "the GPU unless its GL driver is a software rasteriser)");
    // A wrong value is a mistake on the command line: say so before anything runs.
    boot::addHook(0, "renderer option", [](World&, const BootOptions& o) {
        RenderPath path;
        std::string problem;
        // Only the check matters here: the path is thrown away, and WindowHost works it out again
        // from the same options.
        if (!renderPathFromOptions(o, path, problem)) throw std::invalid_argument(problem);
    });
    boot::setWindowLoop([](World& world, const BootOptions& o) { return runWindowLoop(world, o); });
    return true;
}();
}  // namespace

}  // namespace eng
