/*
 * Asks the painter for an image of the text at its on-screen pixel size, then places it by the
 * object's projected position; rotation is not read, so the text stays upright.
 */
#include "engine/render/text_mesh.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/view.h"

namespace eng {

void TextMesh::draw(Painter& painter, const View& view) {
    const Color c = view.tinted(color);
    if (text.empty() || c.a <= 0) return;
    // A fontSize of 0.5 at scale 1 and 64 pixels per unit gives 32; fabs keeps a mirrored object's
    // size positive.
    const int px = static_cast<int>(std::lround(fontSize * std::fabs(transform().lossyScale().y) * view.scale()));
    if (px < 2) return;
    TextRequest r;
    r.text = text;
    r.pixelSize = px;
    r.color = c;
    r.align = alignment;
    r.font = font;
    const TextImage img = painter.text(r);
    if (!img.texture) return;
    const Vec2 at = view.toScreen(transform().position().xy());
    // With the object at x 400 and a 120-pixel image, left starts at 400, right at 280, center at
    // 340.
    const float x = alignment == TextAlign::Left ? at.x : alignment == TextAlign::Right ? at.x - img.width : at.x - img.width * 0.5f;
    painter.drawText(img, x, at.y - img.height * 0.5f, c.a);
}

TRAPLINE_REGISTER(TextMesh) {
    t.field("text", &TextMesh::text);
    t.field("fontSize", &TextMesh::fontSize);
    t.field("color", &TextMesh::color);
    t.field("alignment", &TextMesh::alignment);
    t.field("sortingOrder", &TextMesh::sortingOrder);
    t.field("font", &TextMesh::font);
    t.method("SetText", &TextMesh::SetText);
}

}  // namespace eng
