#pragma once
// The game's window: a resizable landscape SDL window whose events feed the
// world's input, whose focus decides foreground and background, and into
// which the world's Renderer draws. The loop:
//
//   eng::WindowHost host(options);
//   while (host.pump(world)) {
//       double dt = host.beginFrame();
//       world.runFrame(dt);
//       world.render();
//       host.present();
//   }
//
// While the app is in the background pump() waits for it to return: no
// frames run and no game time passes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/sdl_input.h"
#include "engine/render/render_path.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct BootOptions;
class Renderer;
class World;

class WindowHost {
public:
    /// Opens the window at the options' screen size (1280x720 by default).
    explicit WindowHost(const BootOptions& options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// The window opened.
    bool ok() const { return window_ != nullptr; }
    /// The open window of this process, or null (for overlays that run their own loop).
    static WindowHost* current();
    /// Handles pending events (waits while in the background); false once the
    /// window closed or the game asked to quit.
    bool pump(World& world);
    /// Seconds of real time since the previous frame began (a time in the background excluded).
    double beginFrame();
    /// Shows the frame, then waits out the rest of the frame when vsync does not.
    void present();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool inBackground() const { return background_; }
    SDL_Window* window() const { return window_; }

    /// Called when the app goes to the background and when it returns.
    std::function<void()> onBackground, onForeground;

    /// Handles one event as pump() does (for tests that push their own).
    void handle(World& world, const SDL_Event& e);

private:
    void attach(World& world);
    void setBackground(World& world, bool background);
    SDL_Window* window_ = nullptr;
    World* world_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::weak_ptr<int> rendererAlive_;
    SdlInput input_;
    bool quit_ = false;
    bool background_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool vsyncWanted_ = true;
    RenderPath renderPath_ = RenderPath::Auto;
    bool resumed_ = true;
    uint64_t frameStart_ = 0;
    uint32_t subsystems_ = 0;
};

/// The renderer a window run asks for: --renderer, else the "Renderer" setting
/// (a stored value that is not a path name counts as auto, with a log line).
/// False, with `problem` set, when --renderer names no path.
bool renderPathFromOptions(const BootOptions& options, RenderPath& path, std::string& problem);

/// The loop of a windowed run: a WindowHost, then frames until the window
/// closes (or `options.frames` frames ran). Returns the exit code.
int runWindowLoop(World& world, const BootOptions& options);

}  // namespace eng
