/*
 * Asks the painter for an image of the text at the size it will have on screen, then places that
 * image by its own width and height.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/view.h"

namespace eng {

void Label::draw(Painter& painter, const View& view) {
    const Color c = view.tinted(color);
    if (text.empty() || c.a <= 0) return;
    const Vec3 s = transform().lossyScale();
    // Only the vertical scale sets the glyph size, and a mirrored label keeps a positive one: 32
    // units at scale -0.5 and view scale 2 give 32 pixels.
    const int px = static_cast<int>(std::lround(fontSize * std::fabs(s.y) * view.scale()));
    if (px < 2) return;
    const float boxW = size.x * std::fabs(s.x) * view.scale();
    TextRequest r;
    r.text = text;
    r.pixelSize = px;
    r.color = c;
    r.align = alignment;
    r.font = font;
    // 0 is the value sent for no wrapping, and a box without width gets it too.
    r.wrapWidth = wrap && boxW > 0 ? static_cast<int>(boxW) : 0;
    const TextImage img = painter.text(r);
    if (!img.texture) return;
    const Vec2 at = view.toScreen(transform().position().xy());
    float x = at.x - img.width * 0.5f;
    // For a box 200 pixels wide at x 500, left text starts at 400, and right text 80 pixels wide
    // starts at 520.
    if (alignment == TextAlign::Left) x = at.x - boxW * 0.5f;
    else if (alignment == TextAlign::Right) x = at.x + boxW * 0.5f - img.width;
    painter.drawText(img, x, at.y - img.height * 0.5f, c.a);
}

TRAPLINE_REGISTER(Label) {
    t.base<Widget>();
    t.field("text", &Label::text);
    t.field("fontSize", &Label::fontSize);
    t.field("color", &Label::color);
    t.field("alignment", &Label::alignment);
    t.field("wrap", &Label::wrap);
    t.field("font", &Label::font);
    t.method("SetText", &Label::SetText);
}

}  // namespace eng
