/*
 * Derives the UI space from the current screen size, with a fixed height and a width that follows
 * the aspect ratio. Each update dispatches UI input, then compares the size with the last one seen
 * and reapplies the anchors below the canvas only when it changed.
 */
#include "engine/ui/canvas.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_system.h"

namespace eng {

Vec2 Canvas::size() const {
    // A 1600 by 800 screen gives a space 1600 units wide, since kUIHeight is 800.
    const ScreenSize s = screenSize(world());
    return {kUIHeight * static_cast<float>(s.width) / static_cast<float>(s.height), kUIHeight};
}

float Canvas::unitsPerPixel() const { return kUIHeight / static_cast<float>(screenSize(world()).height); }

void Canvas::onCreate() {
    const Vec3 p = transform().position(), s = transform().lossyScale();
    if (p.x != 0 || p.y != 0 || s.x != 1 || s.y != 1)
        log::warning("canvas '" + gameObject().name + "' should sit at the origin with scale 1; UI positions are taken from there");
    // Starting from the current size keeps the first update from reapplying anchors without a
    // resize.
    lastSize_ = size();
}

void Canvas::update() {
    if (auto* ui = world().system<UISystem>()) ui->dispatch(world());
    // A resized window moves anchored widgets to the new edges.
    const Vec2 now = size();
    if (now.x != lastSize_.x || now.y != lastSize_.y) {
        lastSize_ = now;
        std::vector<UIAnchor*> anchors;
        gameObject().getComponentsInChildren(anchors);
        for (UIAnchor* a : anchors) a->apply();
    }
}

TRAPLINE_REGISTER(Canvas) { t.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace eng
