#pragma once
// How units map to the pixels of a picture: the main camera's view of the
// world, or the UI's virtual space (800 units tall, origin at the centre).
#include "engine/core/math.h"

namespace eng {

/// Height of the UI's virtual space in UI units; its width follows the screen's aspect.
constexpr float kUIHeight = 800;

struct View {
    /// The point (in units) at the centre of the picture.
    Vec2 center;
    /// Pixels per unit.
    float ppu = 1;
    /// Picture size in pixels.
    int width = 0, height = 0;
    /// Draw-only zoom about `zoomCenter` (a pressed button shrinks its subtree).
    float zoom = 1;
    Vec2 zoomCenter;
    /// Multiplies every colour drawn (a pressed button darkens its subtree).
    Color tint{1, 1, 1, 1};

    /// Units to pixels, y down from the top-left corner.
    Vec2 toScreen(Vec2 p) const {
        if (zoom != 1) p = zoomCenter + (p - zoomCenter) * zoom;
        return {(p.x - center.x) * ppu + width * 0.5f, height * 0.5f - (p.y - center.y) * ppu};
    }
    /// Pixels to units (ignores the zoom).
    Vec2 toUnits(Vec2 px) const {
        return {center.x + (px.x - width * 0.5f) / ppu, center.y + (height * 0.5f - px.y) / ppu};
    }
    /// Pixels per unit after the zoom.
    float scale() const { return ppu * zoom; }
    Color tinted(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
};

}  // namespace eng
