/*
 * Draws a frame by walking the object tree, gathering what may be visible, sorting it, drawing it
 * and then running the registered passes. render() chooses the target (the window's own pixels,
 * the window's GPU renderer or an offscreen surface) and each choice ends in draw(). Attaching a
 * window tries the accelerated renderer unless software was asked for or no GPU is found, and
 * falls back to software when that fails. The passes, the foreign drawers and the cache of type
 * roles are shared by all Renderers in the process and have no lock. A painter is dropped before
 * the SDL renderer it draws with.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/font_set.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

// The offscreen picture's pixels, on huge pages where the system offers them:
// drawing walks the picture row by row, and with small pages nearly every row
// of a sprite is a page of its own.
constexpr size_t kHugePage = 2u << 20;
void* allocPixels(size_t bytes) {
    // aligned_alloc wants a size that is a multiple of the alignment. A 1280x720 picture needs
    // 3,686,400 bytes and gets 4,194,304, two huge pages.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
    // Only advice to the kernel, so the result is ignored: if it is refused, the memory still
    // works with ordinary pages.
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

struct PassEntry {
    int order;
    std::string name;
    Renderer::Pass pass;
};
// A static inside a function exists from its first use, so other files can add passes from their
// own static initialisers, whatever order those run in.
std::vector<PassEntry>& passes() {
    static std::vector<PassEntry> p;
    return p;
}
std::map<const TypeInfo*, ForeignDrawer>& drawers() {
    static std::map<const TypeInfo*, ForeignDrawer> d;
    return d;
}

// Where the Drawable and OverlayRoot bases sit within an object of one
// dynamic type: a fixed offset from its Component base (components have no
// virtual bases), found with one dynamic_cast the first time the type is met.
struct TypeRole {
    // Minus one marks a missing base, while zero is a real offset, hence the tests against zero
    // below. The Component base must not lie behind the other two in the object, or their offsets
    // would read as missing.
    std::ptrdiff_t drawable = -1, overlay = -1;
    const ForeignDrawer* foreign = nullptr;
};
std::unordered_map<const std::type_info*, TypeRole>& roles() {
    static std::unordered_map<const std::type_info*, TypeRole> r;
    return r;
}

}  // namespace

// Looks up the object's dynamic type and adds the cached offsets to its address, so the
// dynamic_casts run once per type and not once per component per frame.
DrawRole drawRole(Component& c) {
    auto& cache = roles();
    char* base = reinterpret_cast<char*>(&c);
    auto it = cache.find(&typeid(c));
    if (it == cache.end()) {
        TypeRole role;
        if (auto* d = dynamic_cast<Drawable*>(&c)) role.drawable = reinterpret_cast<char*>(d) - base;
        if (auto* o = dynamic_cast<OverlayRoot*>(&c)) role.overlay = reinterpret_cast<char*>(o) - base;
        // Looked up only for types that are not Drawable, so an object's own draw wins over a
        // registered drawer. Keeping the pointer is sound because a std::map does not move its
        // entries when others are added.
        if (role.drawable < 0) role.foreign = findDrawer(c.typeInfo());
        it = cache.emplace(&typeid(c), role).first;
    }
    const TypeRole& r = it->second;
    return {r.drawable >= 0 ? reinterpret_cast<Drawable*>(base + r.drawable) : nullptr,
            r.overlay >= 0 ? reinterpret_cast<OverlayRoot*>(base + r.overlay) : nullptr, r.foreign};
}

void registerDrawer(const TypeInfo& type, ForeignDrawer drawer) {
    // Registering a type a second time replaces its earlier drawer.
    drawers()[&type] = std::move(drawer);
    roles().clear();  // types met before may draw now
}

// Climbs from the type itself towards its root base, so the nearest registered drawer wins and a
// derived type without one uses its base's.
const ForeignDrawer* findDrawer(const TypeInfo& type) {
    auto& d = drawers();
    for (const TypeInfo* t = &type; t; t = t->base)
        if (auto it = d.find(t); it != d.end()) return &it->second;
    return nullptr;
}

bool anyForeignDrawers() { return !drawers().empty(); }

void Renderer::addPass(int order, std::string name, Pass pass) {
    auto& p = passes();
    p.push_back({order, std::move(name), std::move(pass)});
    // The stable sort keeps passes of equal order in the sequence they were added: orders 20, 10,
    // 10 run as the second, the third, then the first.
    std::stable_sort(p.begin(), p.end(), [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
}

ScreenSize screenSize(const World& world) {
    if (auto* r = world.system<Renderer>()) return {r->width(), r->height()};
    return {};
}

// At least one pixel a side, here and in setScreenSize, so the offscreen surface never gets an
// empty size.
Renderer::Renderer(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

// The order matters: the painter goes before its renderer, the renderer before the surface it
// draws on, and the pixels last, because SDL does not free memory that a surface was merely built
// around.
Renderer::~Renderer() {
    detachWindow();
    softPainter_.reset();
    if (softRenderer_) SDL_DestroyRenderer(softRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(pixels_);
}

void Renderer::setScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Both painters share this one set. It is made from the content folder of the first call; a later
// change of folder is not noticed.
std::shared_ptr<FontSet> Renderer::fonts(World& world) {
    if (!fonts_) fonts_ = std::make_shared<FontSet>(world.assets().contentDir / "fonts" / "fonts.json");
    return fonts_;
}

namespace {

// GL_RENDERER of the current GL context; empty without one.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Asking SDL for the function avoids linking against GL. The answer describes the current
    // context, so this is called right after the window's renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// `Gpu` keeps an accelerated renderer even on a software rasteriser; only `Auto` gives it up. The
// result is false only when the software renderer fails too, and then nothing is attached and
// render() draws offscreen.
bool Renderer::attachWindow(SDL_Window* window, bool vsync, RenderPath path) {
    detachWindow();
    window_ = window;
    if (path == RenderPath::Auto && !gpuDevicePresent()) {
        log::info("no GPU device: drawing in software");
        path = RenderPath::Software;
    }
    if (path != RenderPath::Software) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        SDL_RendererInfo info{};
        if (r) SDL_GetRendererInfo(r, &info);
        // The prefix test accepts "opengl" as well as "opengles2". Drivers of other kinds have no
        // GL context to ask.
        const std::string gl = r && std::string_view(info.name).rfind("opengl", 0) == 0 ? glRendererName() : "";
        if (r && path == RenderPath::Auto && isSoftwareRasterizer(gl)) {
            log::info("the GL driver is a software rasteriser (" + gl + "): drawing in software");
            // Must be gone before attachSoftware takes the window's surface: SDL does not allow a
            // window surface and a renderer of the window's own together.
            SDL_DestroyRenderer(r);
        } else if (r) {
            // Read back from the renderer, since a driver may not grant the vsync that was
            // requested.
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            log::info(std::string("drawing with the ") + info.name + " renderer" + (gl.empty() ? "" : " on " + gl) +
                      (vsync_ ? " (vsync)" : ""));
            windowRenderer_ = r;
            windowDriver_ = info.name;
            windowResized();
            return true;
        } else {
            log::warning(std::string("no GPU renderer (") + SDL_GetError() + "): drawing in software");
        }
    }
    return attachSoftware();
}

bool Renderer::attachSoftware() {
    // SDL's own pixels for the window (shared memory with the X server), not a
    // GL texture uploaded every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // This also runs after each resize. The driver name is empty only on the first attach, which
    // keeps the log to one line.
    const bool first = windowDriver_.empty();
    windowSurface_ = SDL_GetWindowSurface(window_);
    windowRenderer_ = windowSurface_ ? SDL_CreateSoftwareRenderer(windowSurface_) : nullptr;
    if (!windowRenderer_) {
        log::error(std::string("cannot draw into the window: ") + SDL_GetError());
        windowSurface_ = nullptr;
        window_ = nullptr;
        return false;
    }
    if (first) log::info("drawing with the software renderer");
    windowDriver_ = "software";
    // Taken from the surface itself, so the screen size matches the new pixels even if
    // windowResized has not been called.
    setScreenSize(windowSurface_->w, windowSurface_->h);
    return true;
}

// The software path asks for the window's size, because the surface held here may be the old one
// until the next render. The GPU path asks for output pixels, which can differ from window units
// on a high-density display. A zero size leaves the old one in place.
void Renderer::windowResized() {
    int w = 0, h = 0;
    if (windowSurface_) SDL_GetWindowSize(window_, &w, &h);
    else if (windowRenderer_) SDL_GetRendererOutputSize(windowRenderer_, &w, &h);
    if (w > 0 && h > 0) setScreenSize(w, h);
}

void Renderer::present() {
    if (windowSurface_) SDL_UpdateWindowSurface(window_);
    else if (windowRenderer_) SDL_RenderPresent(windowRenderer_);
}

// Does no harm when nothing is attached, so attachWindow and the destructor both begin with it.
void Renderer::detachWindow() {
    windowPainter_.reset();  // its textures go before their renderer
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    windowRenderer_ = nullptr;
    windowSurface_ = nullptr;  // SDL's, freed with the window
    windowDriver_.clear();
    window_ = nullptr;
    vsync_ = false;
}

void Renderer::render(World& world) {
    if (windowSurface_) {
        // A resized window has new pixels: draw there with a renderer of their own.
        if (SDL_GetWindowSurface(window_) != windowSurface_) {
            windowPainter_.reset();
            SDL_DestroyRenderer(windowRenderer_);
            windowRenderer_ = nullptr;
            // When this fails the frame is skipped, and as the window's surface is now null, later
            // frames are drawn offscreen.
            if (!attachSoftware()) return;
        }
        // Made at the first frame and not on attaching, because the fonts need a World and
        // attachWindow is given none.
        if (!windowPainter_) windowPainter_ = std::make_unique<Painter>(windowRenderer_, fonts(world), windowSurface_);
        draw(world, *windowPainter_);
        return;
    }
    if (windowRenderer_) {
        if (!windowPainter_) windowPainter_ = std::make_unique<Painter>(windowRenderer_, fonts(world));
        draw(world, *windowPainter_);
        return;
    }
    drawOffscreen(world);
}

SDL_Surface* Renderer::drawOffscreen(World& world) {
    // The surface is reused from call to call and rebuilt only when the screen size has changed.
    // Painter, renderer, surface and pixels go in the same order as in the destructor.
    if (surface_ && (surface_->w != width_ || surface_->h != height_)) {
        softPainter_.reset();
        SDL_DestroyRenderer(softRenderer_);
        SDL_FreeSurface(surface_);
        std::free(pixels_);
        softRenderer_ = nullptr;
        surface_ = nullptr;
        pixels_ = nullptr;
    }
    if (!surface_) {
        // No alpha channel: SDL's fast blending and plain copies need an opaque target.
        const int pitch = width_ * 4;
        pixels_ = allocPixels(static_cast<size_t>(pitch) * height_);
        surface_ = pixels_ ? SDL_CreateRGBSurfaceWithFormatFrom(pixels_, width_, height_, 32, pitch, SDL_PIXELFORMAT_RGB888)
                           : nullptr;
        if (!surface_) {
            log::error(std::string("cannot make the offscreen picture: ") + SDL_GetError());
            return nullptr;
        }
        softRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!softRenderer_) {
            log::error(std::string("cannot start the software renderer: ") + SDL_GetError());
            // Back to having no surface at all, so the next call starts over.
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
            std::free(pixels_);
            pixels_ = nullptr;
            return nullptr;
        }
        softPainter_ = std::make_unique<Painter>(softRenderer_, fonts(world), surface_);
    }
    draw(world, *softPainter_);
    return surface_;
}

// Walks depth first, a parent before its children. `seq` counts on through the whole walk for
// items and overlays alike, and settles ties between equal orders.
void Renderer::collect(GameObject& o, int& seq) {
    const size_t n = o.componentCount();
    // A loop of its own, because an overlay may come after drawables on the same object: nothing
    // may be added to items_ until all components have been checked.
    for (size_t i = 0; i < n; ++i) {
        Component& c = o.componentAt(i);
        if (OverlayRoot* overlay = drawRole(c).overlay) {
            // The subtree is the overlay's; a disabled overlay hides it.
            if (c.enabled()) ctx_.overlays.push_back({&o, overlay->overlayOrder(), seq++});
            return;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Component& c = o.componentAt(i);
        if (!c.enabled()) continue;
        const DrawRole role = drawRole(c);
        if (Drawable* d = role.drawable) {
            Vec2 lo, hi;
            // The comparisons are strict, so a box that just touches the edge stays. A drawable
            // that gives no bounds is kept, as is everything when there is no camera.
            if (ctx_.hasCamera && d->cullBounds(lo, hi) &&
                (hi.x < cullMin_.x || lo.x > cullMax_.x || hi.y < cullMin_.y || lo.y > cullMax_.y)) {
                ++preCulled_;
                continue;
            }
            items_.push_back({d->drawOrder(), seq++, &c, d, nullptr});
        } else if (const ForeignDrawer* f = role.foreign) {
            // A foreign drawer without an order function sorts at 0.
            items_.push_back({f->drawOrder ? f->drawOrder(c) : 0, seq++, &c, nullptr, f});
        }
    }
    // activeSelf is enough here: draw() starts only from active roots, and an inactive child ends
    // the descent, so everything above the current object is active.
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i).gameObject();
        if (child.activeSelf()) collect(child, seq);
    }
}

void Renderer::draw(World& world, Painter& painter) {
    // Kept in a member and cleared, not rebuilt, so the overlay list keeps its capacity, as items_
    // does.
    DrawContext& ctx = ctx_;
    ctx.overlays.clear();
    ctx.hasCamera = false;
    preCulled_ = 0;
    Camera* cam = Camera::main(world);
    painter.begin(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    if (cam) {
        ctx.hasCamera = true;
        // The centre is rounded next: 1.01 at 64 pixels a unit is 64.64 pixels, becomes 65, and so
        // 1.015625.
        ctx.world = cam->view(painter.width(), painter.height());
        // The view moves in whole pixels: a still piece then lands on the same
        // pixels every frame, and its pre-scaled picture keeps fitting.
        ctx.world.center = {std::round(ctx.world.center.x * ctx.world.ppu) / ctx.world.ppu,
                            std::round(ctx.world.center.y * ctx.world.ppu) / ctx.world.ppu};
        // A pixel of slack: what touches the edge is still drawn.
        const Vec2 half{(painter.width() * 0.5f + 1) / ctx.world.ppu, (painter.height() * 0.5f + 1) / ctx.world.ppu};
        // Taken after the rounding, so the box fits the view really drawn. At 1280 pixels and 64 a
        // unit it reaches 641 / 64, about 10.02 units, to each side.
        cullMin_ = ctx.world.center - half;
        cullMax_ = ctx.world.center + half;
    }
    items_.clear();
    int seq = 0;
    for (auto& root : world.roots())
        if (root->activeInHierarchy()) collect(*root, seq);
    // Hierarchy numbers are unique, so this order is the stable one, without a stable sort's buffer.
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
    std::sort(ctx.overlays.begin(), ctx.overlays.end(), [](const DrawContext::Overlay& a, const DrawContext::Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // Without a camera the items are still gathered and counted, but not drawn.
    if (cam) {
        for (const Item& it : items_) {
            if (it.drawable) it.drawable->draw(painter, ctx.world);
            else it.foreign->draw(*it.component, painter, ctx.world);
        }
    }
    // Passes run without a camera too. ctx.world then still holds an earlier view or its default,
    // so a pass has to check hasCamera before using it.
    for (auto& p : passes()) p.pass(world, painter, ctx);
    painter.flush();
    stats_.drawn = painter.stats().drawn;
    // Pieces left out in collect never reach the painter or items_, so they are added to the
    // painter's own count here.
    stats_.culled = painter.stats().culled + preCulled_;
    stats_.items = static_cast<int>(items_.size());
    stats_.cachedBytes = painter.stats().cachedBytes;
}

// Can be called again for the same world: the sprite loader is registered only if missing, and an
// existing renderer is just resized.
Renderer& installRenderer(World& world, int width, int height) {
    if (!world.assets().hasLoader(AssetKind<Sprite>::name)) registerSpriteAssets(world);
    if (auto* r = world.system<Renderer>()) {
        r->setScreenSize(width, height);
        return *r;
    }
    return *world.addSystem(std::make_unique<Renderer>(width, height));
}

namespace {
// Initialising this constant is what registers the hook, before main runs; its value is not read.
// The hook exists only in programs that link this object file.
const bool kBooted = [] {
    boot::addHook(10, "render", [](World& world, const BootOptions& o) {
        installRenderer(world, o.screenWidth, o.screenHeight);
    });
    return true;
}();
}  // namespace

}  // namespace eng
