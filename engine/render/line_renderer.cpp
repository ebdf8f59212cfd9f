/*
 * Draws a straight segment as a filled shape. Both ends are brought to world space and widened
 * sideways by half the width, then reach the Painter in screen pixels: as a rectangle when the
 * line is level or upright, as a quad at any other angle. The registration at the end exposes the
 * fields that draw reads, along with the sorting order.
 */
#include "engine/render/line_renderer.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/view.h"

namespace eng {

void LineRenderer::draw(Painter& painter, const View& view) {
    const Color c = view.tinted(color);
    if (c.a <= 0 || width <= 0) return;
    const Vec2 a = (useWorldSpace ? start : transform().transformPoint(start)).xy();
    const Vec2 b = (useWorldSpace ? end : transform().transformPoint(end)).xy();
    const Vec2 d = b - a;
    if (d.length() < 1e-6f) return;
    // The sideways offset is half the width: at width 0.05 each corner lies 0.025 from the centre
    // line. The length test above keeps a zero vector out of normalized().
    const Vec2 n = Vec2{-d.y, d.x}.normalized() * (width * 0.5f);
    const Vec2 pa = view.toScreen(a), pb = view.toScreen(b);
    if (std::fabs(d.x) < 1e-6f || std::fabs(d.y) < 1e-6f) {
        // Level lines stay crisp as plain rectangles.
        const Vec2 q0 = view.toScreen(a - n), q1 = view.toScreen(b + n);
        const PixelRect r{std::min(q0.x, q1.x), std::min(q0.y, q1.y), std::max(q0.x, q1.x), std::max(q0.y, q1.y)};
        if (painter.visible(r)) painter.fillRect(r, c);
        return;
    }
    const Vec2 corners[4] = {view.toScreen(a - n), view.toScreen(b - n), view.toScreen(b + n), view.toScreen(a + n)};
    PixelRect box{std::min(pa.x, pb.x) - width * view.scale(), std::min(pa.y, pb.y) - width * view.scale(),
                  std::max(pa.x, pb.x) + width * view.scale(), std::max(pa.y, pb.y) + width * view.scale()};
    if (painter.visible(box)) painter.fillQuad(corners, c);
}

TRAPLINE_REGISTER(LineRenderer) {
    t.field("start", &LineRenderer::start);
    t.field("end", &LineRenderer::end);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("width", &LineRenderer::width);
    t.field("color", &LineRenderer::color);
    t.field("sortingOrder", &LineRenderer::sortingOrder);
}

}  // namespace eng
