/*
 * Tests points by taking them into the object's local space, and measures the scaled rectangle
 * without its rotation, so worldHalfSize() ignores any turn.
 */
#include "engine/ui/widget.h"

namespace eng {

bool Widget::contains(Vec2 world) const { return containsLocal(transform().inverseTransformPoint(Vec3(world)).xy()); }

Vec2 Widget::worldHalfSize() const {
    const Vec3 s = transform().lossyScale();
    return {std::fabs(s.x) * size.x * 0.5f, std::fabs(s.y) * size.y * 0.5f};
}

TRAPLINE_REGISTER(Widget) {
    t.field("size", &Widget::size);
    t.field("fillCanvas", &Widget::fillCanvas);
    t.field("raycastTarget", &Widget::raycastTarget);
}

}  // namespace eng
