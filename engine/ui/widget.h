#pragma once
// Base of the UI's rectangles: a size in UI units centred on the object's
// position. Hit tests, anchors and layout read it.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace eng {

class Widget : public Component {
    TRAPLINE_COMPONENT(Widget)
public:
    /// Width and height in the object's local units (UI units under a canvas).
    Vec2 size{100, 100};
    /// Catches pointers: a hit here goes to the nearest button above it, and is not passed below.
    bool raycastTarget = true;
    /// A screen's frame: for the anchors of its children the rectangle is the
    /// whole canvas, carried by this object's position and scale (so a screen
    /// shrunk to make room keeps its anchored pieces at its own edges); `size`
    /// is not used for them.
    bool fillCanvas = false;

    /// The local point `local` (from the centre) is inside the rectangle.
    bool containsLocal(Vec2 local) const {
        return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
    }
    /// The world (UI) point is inside the rectangle, with the object's rotation and scale.
    bool contains(Vec2 world) const;
    /// World-space half extents (size times the absolute lossy scale, halved).
    Vec2 worldHalfSize() const;
};

}  // namespace eng
