#pragma once
// Text in the world (a board, a countdown), centred on its object vertically
// and placed by its alignment horizontally.
#include <string>

#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/core/type_registry.h"
#include "engine/render/drawable.h"
#include "engine/render/text_style.h"

namespace eng {

class TextMesh : public Component, public Tintable, public Drawable {
    TRAPLINE_COMPONENT(TextMesh)
public:
    std::string text;
    /// Em size, world units.
    float fontSize = 0.5f;
    Color color = Color::hex(0x2E2A26);
    /// Left: the text starts at the object; right: it ends there; center: around it.
    TextAlign alignment = TextAlign::Center;
    int sortingOrder = 0;
    /// Face name from content/fonts/fonts.json; empty: the fallback order.
    std::string font;

    void SetText(std::string value) { text = std::move(value); }
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const View& view) override;
};

}  // namespace eng
