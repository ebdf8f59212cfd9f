#pragma once
// UI text: a TTF label inside its widget rectangle, aligned left, centred or
// right and centred vertically; Chinese glyphs come from the fallback face.
#include <string>

#include "engine/core/tintable.h"
#include "engine/render/drawable.h"
#include "engine/render/text_style.h"
#include "engine/ui/widget.h"

namespace eng {

class Label : public Widget, public Tintable, public Drawable {
    TRAPLINE_COMPONENT(Label)
public:
    std::string text;
    /// Em size, UI units (32 body text, 48 titles, 64 headings).
    float fontSize = 32;
    Color color{};
    TextAlign alignment = TextAlign::Center;
    /// Breaks lines to fit the widget's width (at spaces and between Chinese characters).
    bool wrap = false;
    /// Face name from content/fonts/fonts.json; empty: the fallback order.
    std::string font;

    Label() {
        raycastTarget = false;
        size = {0, 0};
    }
    void SetText(std::string value) { text = std::move(value); }
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    void draw(Painter& painter, const View& view) override;
};

}  // namespace eng
