/*
 * Places a shared sprite at its object's transform and hands it to drawSpriteOn. drawnSize feeds
 * both draw and worldBounds, so the culling box follows the size and pivot that are drawn. Without
 * a sprite, both stop early.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_draw.h"

namespace eng {

Vec2 SpriteRenderer::drawnSize() const {
    if (!sprite) return {0, 0};
    // Both sides must be positive: a size of 3 by 0 falls back to the natural size, 2 by 1 for 128
    // by 64 pixels at ppu 64.
    if (drawMode != SpriteDrawMode::Simple && size.x > 0 && size.y > 0) return size;
    return sprite->size();
}

bool SpriteRenderer::worldBounds(Vec2& min, Vec2& max) const {
    if (!sprite) return false;
    const Vec2 s = drawnSize();
    const Vec2 lo{-sprite->pivot.x * s.x, -sprite->pivot.y * s.y};
    const Vec2 corners[4] = {lo, {lo.x + s.x, lo.y}, {lo.x + s.x, lo.y + s.y}, {lo.x, lo.y + s.y}};
    // Rotation can make any corner the extreme one, so two opposite corners would not be enough.
    for (int i = 0; i < 4; ++i) {
        const Vec2 w = transform().transformPoint(Vec3(corners[i])).xy();
        if (i == 0) min = max = w;
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    return true;
}

void SpriteRenderer::SetSprite(std::string name) {
    try {
        // The assignment happens only after get returns, so a throw leaves the old sprite in
        // place.
        sprite = world().assets().get<Sprite>(name);
    } catch (const std::exception& e) {
        log::error(gameObject().name + ": " + e.what());
    }
}

void SpriteRenderer::draw(Painter& painter, const View& view) {
    if (!sprite) return;
    SpritePlacement p;
    p.size = drawnSize();
    p.pivot = sprite->pivot;
    p.color = color;
    p.flipX = flipX;
    p.flipY = flipY;
    p.mode = drawMode;
    drawSpriteOn(painter, view, transform(), *sprite, p);
}

TRAPLINE_REGISTER(SpriteRenderer) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.field("drawMode", &SpriteRenderer::drawMode);
    t.field("size", &SpriteRenderer::size);
    t.method("SetSprite", &SpriteRenderer::SetSprite);
}

}  // namespace eng
