#pragma once
// Draws a frame: the world through the main camera (drawables by sorting
// order, then hierarchy order; off-screen pieces culled), then the overlay
// passes (the UI) on top. In a window it draws with the window's renderer;
// otherwise, and for screenshots, with SDL's software renderer on a surface.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/render_path.h"
#include "engine/render/view.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class Component;
class Drawable;
class FontSet;
struct ForeignDrawer;
class GameObject;
class Painter;
class World;

struct ScreenSize {
    int width = 1280, height = 720;
};
/// The screen the game draws to: the window's, or the --screen size headless (1280x720 without a renderer).
ScreenSize screenSize(const World& world);

/// What the world pass found, for the passes after it.
struct DrawContext {
    bool hasCamera = false;
    /// The main camera's view of the world.
    View world;
    struct Overlay {
        GameObject* root;
        int order;
        int seq;  // hierarchy order
    };
    /// Subtrees of OverlayRoot components, sorted by order then hierarchy.
    std::vector<Overlay> overlays;
};

struct FrameStats {
    int drawn = 0, culled = 0, items = 0;
    /// Bytes of pre-scaled pictures the software renderer keeps.
    size_t cachedBytes = 0;
};

class Renderer : public System {
public:
    /// `width` by `height`: the screen size until a window says otherwise.
    explicit Renderer(int width = 1280, int height = 720);
    ~Renderer() override;

    int width() const { return width_; }
    int height() const { return height_; }
    void setScreenSize(int width, int height);

    /// Draws the frame into the window, or into the offscreen surface headless.
    void render(World& world) override;
    /// Draws the current frame into `painter`.
    void draw(World& world, Painter& painter);
    /// Draws the current frame with the software renderer at the screen size; the
    /// surface belongs to the renderer and stays valid until the next call.
    SDL_Surface* drawOffscreen(World& world);

    /// Draws into `window` from now on: on the GPU, or in software into the
    /// window's pixels; `Auto` takes the GPU unless its GL driver is a software rasteriser.
    bool attachWindow(SDL_Window* window, bool vsync, RenderPath path = RenderPath::Auto);
    /// Back to offscreen drawing; frees the window's renderer.
    void detachWindow();
    /// The window's SDL renderer (null when none is attached).
    SDL_Renderer* windowRenderer() const { return windowRenderer_; }
    /// The window is drawn by the software renderer into its own pixels.
    bool windowSoftware() const { return windowSurface_ != nullptr; }
    /// What draws the window: "software", "opengl", ...; empty when none is attached.
    const std::string& windowDriver() const { return windowDriver_; }
    bool vsync() const { return vsync_; }
    /// Shows the window's frame.
    void present();
    /// The window changed size: the screen follows it.
    void windowResized();

    /// The fonts of the world's content folder (opened on first use).
    std::shared_ptr<FontSet> fonts(World& world);
    /// Numbers of the last drawn frame.
    const FrameStats& stats() const { return stats_; }
    /// Expires when the renderer is destroyed (for a window that outlives the world).
    std::weak_ptr<int> lifeToken() const { return life_; }

    /// A pass drawn after the world, in ascending `order` (the UI registers one).
    using Pass = std::function<void(World&, Painter&, DrawContext&)>;
    static void addPass(int order, std::string name, Pass pass);

private:
    void collect(GameObject& o, int& seq);
    bool attachSoftware();
    struct Item {
        int order;
        int seq;
        Component* component;
        Drawable* drawable;           // or
        const ForeignDrawer* foreign;
    };
    int width_, height_;
    std::shared_ptr<FontSet> fonts_;
    SDL_Surface* surface_ = nullptr;
    void* pixels_ = nullptr;  // surface_'s pixels
    SDL_Renderer* softRenderer_ = nullptr;
    std::unique_ptr<Painter> softPainter_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;  // the window's pixels (SDL's), on the software path
    std::string windowDriver_;
    std::unique_ptr<Painter> windowPainter_;
    bool vsync_ = false;
    std::vector<Item> items_;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    DrawContext ctx_;
    // The world box the main camera shows, for leaving out what lies outside it.
    Vec2 cullMin_, cullMax_;
    int preCulled_ = 0;
    FrameStats stats_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

/// Sprite assets and a Renderer on `world` (what the boot hook does for every run).
Renderer& installRenderer(World& world, int width = 1280, int height = 720);

}  // namespace eng
