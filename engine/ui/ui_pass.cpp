// Draws every canvas over the world, in hierarchy order within a canvas.
#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace eng {

namespace {

// By registered type, not dynamic_cast: this runs for every UI object every frame.
template <class T>
T* find(GameObject& o) {
    return static_cast<T*>(o.getComponent(T::staticType()));
}

// The view is passed by value, so a zoom, tint or other change made here reaches this object and
// its descendants but not its siblings.
void drawTree(GameObject& o, View view, Painter& painter) {
    // The zoom test keeps a pressed button inside an already zoomed one from scaling a second
    // time.
    if (auto* b = find<Button>(o); b && b->isPressed() && b->enabled() && view.zoom == 1) {
        view.zoomCenter = o.transform().position().xy();
        view.zoom = b->pressedScale;
        view.tint = view.tinted(b->pressedColor);
    }
    bool clipped = false;
    if (auto* s = find<ScrollView>(o); s && s->clip && s->enabled() && s->size.x > 0 && s->size.y > 0) {
        PixelRect r;
        // The clip is pushed only when a screen rectangle could be worked out; the flag makes the
        // pop below match it.
        if (screenRect(view, o.transform(), s->size * -0.5f, s->size * 0.5f, r)) {
            painter.pushClip(r);
            clipped = true;
        }
    }
    // The object's own components are drawn before its children, so children appear on top. Hit
    // testing in the UI system walks in the same order and must stay in step with it.
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        if (!c.enabled()) continue;
        const DrawRole role = drawRole(c);
        if (role.drawable) role.drawable->draw(painter, view);
        else if (role.foreign) role.foreign->draw(c, painter, view);
    }
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i).gameObject();
        if (child.activeSelf()) drawTree(child, view, painter);
    }
    // Popped after the children, since they are what the clip is meant to cut.
    if (clipped) painter.popClip();
}

const bool kRegistered = [] {
    Renderer::addPass(100, "ui", [](World&, Painter& painter, DrawContext& ctx) {
        for (const auto& overlay : ctx.overlays) {
            // Overlay roots without a canvas on the root object itself are not drawn by this pass.
            if (!find<Canvas>(*overlay.root)) continue;
            View v;
            v.center = overlay.root->transform().position().xy();
            v.width = painter.width();
            v.height = painter.height();
            // Scaling follows the height alone, so a wider window shows more units across rather
            // than larger ones.
            v.ppu = static_cast<float>(painter.height()) / kUIHeight;
            drawTree(*overlay.root, v, painter);
        }
    });
    return true;
}();

}  // namespace
}  // namespace eng
