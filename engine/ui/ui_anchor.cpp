/*
 * Computes a position that holds an object against a side, corner or centre of a surrounding
 * rectangle. apply() first picks that rectangle as a centre and half size, then turns the anchor
 * into a sign per axis and offsets from the centre by it. The result is a world position, so the
 * parent's scale is already included in the half sizes.
 */
#include "engine/ui/ui_anchor.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace eng {

namespace {

// -1 at the low edge, +1 at the high edge, 0 centred.
void sides(Anchor a, int& sx, int& sy) {
    sx = sy = 0;
    switch (a) {
        case Anchor::Center: break;
        case Anchor::Left: sx = -1; break;
        case Anchor::Right: sx = 1; break;
        case Anchor::Top: sy = 1; break;
        case Anchor::Bottom: sy = -1; break;
        case Anchor::TopLeft: sx = -1, sy = 1; break;
        case Anchor::TopRight: sx = 1, sy = 1; break;
        case Anchor::BottomLeft: sx = -1, sy = -1; break;
        case Anchor::BottomRight: sx = 1, sy = -1; break;
    }
}

}  // namespace

void UIAnchor::apply() {
    // The rectangle anchored to, in UI (world) units: centre and half size.
    Vec2 center{0, 0}, half{0, 0};
    Transform* parent = transform().parent();
    Widget* pw = parent ? parent->gameObject().getComponent<Widget>() : nullptr;
    Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (pw && pw->fillCanvas && canvas) {
        center = parent->position().xy();
        const Vec3 k = parent->lossyScale();
        // A canvas 1000 wide under a parent scaled to 0.8 gives a half width of 400.
        half = canvas->size() * 0.5f;
        half = {half.x * std::fabs(k.x), half.y * std::fabs(k.y)};
    } else if (pw && pw->size.x > 0 && pw->size.y > 0) {
        center = parent->position().xy();
        half = pw->worldHalfSize();
    } else if (Canvas* c = gameObject().getComponentInParent<Canvas>()) {
        // Reached when the parent has no widget, or one with no area and no canvas to fill.
        center = c->transform().position().xy();
        half = c->size() * 0.5f;
    } else {
        // With no rectangle to measure against, the object keeps its position.
        return;
    }
    Vec2 own{0, 0};
    if (auto* w = getComponent<Widget>()) own = w->worldHalfSize();
    int sx, sy;
    sides(anchor, sx, sy);
    // The object's own half width is taken off so that its edge, not its centre, keeps the margin.
    // For the right side with half width 500, margin 20 and own half width 50, the centre lands at
    // 430 and the edge at 480.
    const float x = sx == 0 ? center.x + margin.x : center.x + sx * (half.x - margin.x - own.x);
    const float y = sy == 0 ? center.y + margin.y : center.y + sy * (half.y - margin.y - own.y);
    transform().setPosition({x, y, transform().position().z});
}

TRAPLINE_REGISTER(UIAnchor) {
    t.field("anchor", &UIAnchor::anchor);
    t.field("margin", &UIAnchor::margin);
    t.method("Apply", &UIAnchor::apply);
}

}  // namespace eng
