#pragma once
// The root of a screen-space UI: its subtree is drawn over the world in a
// virtual space 800 units tall (y from -400 to 400), as wide as the screen's
// aspect gives, origin at the centre, y up. Keep the canvas object at the
// origin with scale 1, so that its children's world positions are UI units.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/drawable.h"

namespace eng {

class Canvas : public Component, public OverlayRoot {
    TRAPLINE_COMPONENT(Canvas)
public:
    /// Canvases are drawn (and hit) in ascending order; a higher one is on top.
    int sortingOrder = 0;

    /// Width and height of the UI space in UI units (height 800).
    Vec2 size() const;
    /// UI units per screen pixel.
    float unitsPerPixel() const;

    int overlayOrder() const override { return sortingOrder; }
    void onCreate() override;
    void update() override;

private:
    Vec2 lastSize_{0, 0};
};

}  // namespace eng
