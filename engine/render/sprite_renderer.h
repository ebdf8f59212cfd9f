#pragma once
// A sprite drawn in the world at its object's transform.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/core/type_registry.h"
#include "engine/render/drawable.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Component, public Tintable, public Drawable {
    TRAPLINE_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<const Sprite> sprite;
    /// Multiplies the picture; alpha fades it.
    Color color{};
    bool flipX = false, flipY = false;
    /// Higher is drawn later; ties go by hierarchy order.
    int sortingOrder = 0;
    /// Sliced and tiled pictures cover `size`; simple ones take the sprite's own size.
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Local units; used by sliced and tiled modes (0: the sprite's own size).
    Vec2 size{0, 0};

    /// Size of the drawn picture in the object's local units (0 by 0 without a sprite).
    Vec2 drawnSize() const;
    /// World-space box of the drawn picture; false without a sprite.
    bool worldBounds(Vec2& min, Vec2& max) const;
    /// Shows the sprite named `name` (logged and unchanged when unknown).
    void SetSprite(std::string name);

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const View& view) override;
    bool cullBounds(Vec2& min, Vec2& max) const override { return worldBounds(min, max); }
};

}  // namespace eng
