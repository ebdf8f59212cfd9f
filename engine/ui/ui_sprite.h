#pragma once
// A sprite filling its widget rectangle: simple, 9-sliced or tiled, with a
// fill amount (horizontal, vertical or radial from an origin) for progress
// bars and reward meters.
#include <memory>
#include <string>

#include "engine/core/tintable.h"
#include "engine/render/drawable.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_draw.h"
#include "engine/ui/widget.h"

namespace eng {

class UISprite : public Widget, public Tintable, public Drawable {
    TRAPLINE_COMPONENT(UISprite)
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{};
    /// Simple stretches the picture; sliced keeps its borders; tiled repeats it.
    SpriteDrawMode type = SpriteDrawMode::Simple;
    FillMethod fillMethod = FillMethod::None;
    /// 0..1 of the picture shown (with a fill method).
    float fillAmount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// Sets `size` to the sprite's natural size (texture pixels over its pixels per unit).
    void SetNativeSize();
    /// Shows the sprite named `name` (logged and unchanged when unknown).
    void SetSprite(std::string name);

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    void draw(Painter& painter, const View& view) override;
};

}  // namespace eng
