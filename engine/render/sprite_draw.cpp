/*
 * Turns a sprite placed in an object's local space into at most one painter call. drawSpriteOn
 * builds the local rectangle from size and pivot, then asks screenRect whether it stays
 * axis-aligned on screen. If so, the picture goes out as a rectangle with mirroring and fill;
 * otherwise its four transformed corners go out as a quad.
 */
#include "engine/render/sprite_draw.h"

#include <cmath>

#include "engine/core/transform.h"

namespace eng {

bool screenRect(const View& view, const Transform& t, Vec2 lo, Vec2 hi, PixelRect& out, bool* mirrorX, bool* mirrorY) {
    // The remainder lies within -90..90: 180 gives 0 and 359.995 about -0.005, both accepted,
    // while 90 is refused.
    if (std::fabs(std::remainder(t.rotation(), 180.0f)) > 0.01f) return false;
    const Vec2 a = view.toScreen(t.transformPoint({lo.x, lo.y, 0}).xy());
    const Vec2 b = view.toScreen(t.transformPoint({hi.x, hi.y, 0}).xy());
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Local bottom-left lands right of top-right: mirrored (negative scale or a half turn).
    if (mirrorX) *mirrorX = a.x > b.x;
    // Screen y grows downwards, so an unmirrored local bottom has the larger y.
    if (mirrorY) *mirrorY = a.y < b.y;
    return true;
}

void drawSpriteOn(Painter& painter, const View& view, const Transform& t, const Sprite& s, const SpritePlacement& p) {
    if (p.size.x == 0 || p.size.y == 0) return;
    const Vec2 lo{-p.pivot.x * p.size.x, -p.pivot.y * p.size.y};
    const Vec2 hi{lo.x + p.size.x, lo.y + p.size.y};
    const Color color = view.tinted(p.color);
    if (color.a <= 0) return;
    PixelRect r;
    bool mx = false, my = false;
    if (screenRect(view, t, lo, hi, r, &mx, &my)) {
        SpriteDraw d;
        d.dst = r;
        d.color = color;
        // A flip and a mirror on the same axis cancel out.
        d.flipX = p.flipX != mx;
        d.flipY = p.flipY != my;
        d.mode = p.mode;
        d.pixelScale = std::fabs(t.lossyScale().x) * view.scale() / s.ppu;
        if (!p.fill || p.fill->method == FillMethod::None || p.fill->amount >= 1) {
            painter.drawSprite(s, d);
            return;
        }
        const float amount = std::clamp(p.fill->amount, 0.0f, 1.0f);
        if (amount <= 0) return;
        PixelRect crop = r;
        if (p.fill->method == FillMethod::Horizontal) {
            const float w = r.width() * amount;
            // The kept side follows the object's mirroring, not p.flipX: with r from x 100 to 300
            // and amount 0.25, origin 0 keeps 100..150, or 250..300 when mirrored.
            if ((p.fill->origin == 0) != mx) crop.x1 = r.x0 + w;
            else crop.x0 = r.x1 - w;
        } else if (p.fill->method == FillMethod::Vertical) {
            const float h = r.height() * amount;
            if ((p.fill->origin == 0) != my) crop.y0 = r.y1 - h;
            else crop.y1 = r.y0 + h;
        } else {
            painter.drawRadial(s, d, amount, p.fill->origin, p.fill->clockwise);
            return;
        }
        d.crop = &crop;
        painter.drawSprite(s, d);
        return;
    }
    Vec2 c[4] = {view.toScreen(t.transformPoint({lo.x, lo.y, 0}).xy()), view.toScreen(t.transformPoint({hi.x, lo.y, 0}).xy()),
                 view.toScreen(t.transformPoint({hi.x, hi.y, 0}).xy()), view.toScreen(t.transformPoint({lo.x, hi.y, 0}).xy())};
    // Swapping corners, ordered bottom-left, bottom-right, top-right, top-left, flips the picture
    // within an unchanged outline.
    if (p.flipX) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    if (p.flipY) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    painter.drawSpriteQuad(s, c, color);
}

}  // namespace eng
