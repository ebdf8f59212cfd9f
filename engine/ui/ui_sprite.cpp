/*
 * Draws a sprite over the widget's rectangle by packing its size, colour, mode and fill into a
 * placement for the shared sprite drawing code, and lets the picture or the size be changed by
 * method.
 */
#include "engine/ui/ui_sprite.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void UISprite::SetNativeSize() {
    if (sprite) size = sprite->size();
}

void UISprite::SetSprite(std::string name) {
    try {
        // A failed lookup throws before the assignment, so the old sprite stays; the size is not
        // touched either way.
        sprite = world().assets().get<Sprite>(name);
    } catch (const std::exception& e) {
        log::error(gameObject().name + ": " + e.what());
    }
}

void UISprite::draw(Painter& painter, const View& view) {
    if (!sprite) return;
    SpriteFill fill{fillMethod, fillAmount, fillOrigin, fillClockwise};
    SpritePlacement p;
    p.size = size;
    p.color = color;
    p.mode = type;
    // The placement holds a pointer to this local, so it must not be used after draw() returns.
    p.fill = &fill;
    drawSpriteOn(painter, view, transform(), *sprite, p);
}

TRAPLINE_REGISTER(UISprite) {
    t.base<Widget>();
    t.field("sprite", &UISprite::sprite);
    t.field("color", &UISprite::color);
    t.field("type", &UISprite::type);
    t.field("fillMethod", &UISprite::fillMethod);
    t.field("fillAmount", &UISprite::fillAmount);
    t.field("fillOrigin", &UISprite::fillOrigin);
    t.field("fillClockwise", &UISprite::fillClockwise);
    t.method("SetNativeSize", &UISprite::SetNativeSize);
    t.method("SetSprite", &UISprite::SetSprite);
}

}  // namespace eng
