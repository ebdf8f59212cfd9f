/*
 * Turns a disguised trap into a visible one with two child strips, spikes and a flash, both fitted
 * to the piece's box collider. Reveal builds the strips, stores the box's top in top_ and restarts
 * age_; update then moves the spikes and fades the flash from that shared age, and does nothing
 * before Reveal has run. RevealOn is the entry for callers that hold only an object, and it
 * ignores null and objects without this component.
 */
#include "game/elements/trap_reveal.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"

TRAPLINE_REGISTER(TrapReveal) {
    t.field("SpikesSprite", &TrapReveal::SpikesSprite);
    t.field("FlashSprite", &TrapReveal::FlashSprite);
    t.field("FlashColor", &TrapReveal::FlashColor);
    t.field("FlashTime", &TrapReveal::FlashTime);  /// s of game time
    t.field("RiseTime", &TrapReveal::RiseTime);    /// s of game time
    t.method("Reveal", &TrapReveal::Reveal);
}

void TrapReveal::RevealOn(eng::GameObject* o) {
    if (!o) return;
    if (TrapReveal* r = o->getComponent<TrapReveal>()) r->Reveal();
}

void TrapReveal::Reveal() {
    // A second call must stop here, or it would build another pair of strips and restart the
    // animation.
    if (Revealed) return;
    Revealed = true;
    // The piece's box in its own units: merged pieces grew their collider.
    eng::Vec2 size{1, 1}, centre{0, 0};
    // A piece without a box collider is treated as 1 by 1 around its origin, which puts top_ at
    // 0.5.
    if (auto* box = getComponent<eng::BoxCollider>()) {
        size = box->size();
        centre = box->offset();
    }
    top_ = centre.y + size.y * 0.5f;
    const eng::SpriteRenderer* own = getComponent<eng::SpriteRenderer>();
    const int order = own ? own->sortingOrder : 0;
    auto strip = [&](const char* name, std::shared_ptr<const eng::Sprite> sprite, eng::Vec2 at, eng::Vec2 extent,
                     eng::SpriteDrawMode mode, int sortingOrder, eng::Color colour) {
        eng::GameObject* o = world().createObject(name, &transform());
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto* r = o->addComponent<eng::SpriteRenderer>();
        // The lambda takes the sprite by value, so this move empties its own copy and the
        // component's field keeps its picture.
        r->sprite = std::move(sprite);
        r->drawMode = mode;
        r->size = extent;
        r->sortingOrder = sortingOrder;
        r->color = colour;
        return o;
    };
    // The spikes start inside the piece (ink on ink, unseen) and slide up out of it.
    if (SpikesSprite)
        spikes_ = strip("RevealedSpikes", SpikesSprite, {centre.x, top_ - 0.5f}, {size.x, 1},
                        eng::SpriteDrawMode::Tiled, order, eng::Color{1, 1, 1, 1});
    // One unit taller than the box and raised by half a unit, so the flash also covers the risen
    // spikes: a box from -0.5 to 0.5 gets a flash from -0.5 to 1.5. The order + 1 draws it over
    // both the piece and the spikes.
    if (FlashSprite)
        flash_ = strip("RevealFlash", FlashSprite, {centre.x, centre.y + 0.5f}, {size.x, size.y + 1},
                       eng::SpriteDrawMode::Sliced, order + 1, FlashColor);
    age_ = 0;
}

void TrapReveal::update() {
    if (!Revealed) return;
    age_ += time().deltaTime();
    if (eng::GameObject* s = spikes_.get()) {
        // Runs from 0 to 1 and stays there. With RiseTime 0.12 and age_ 0.06, t is 0.5 and the
        // spikes sit at top_; they end at top_ + 0.5. A RiseTime of 0 puts them there at once,
        // without a division by zero.
        const float t = RiseTime > 0 ? std::min(1.0f, age_ / RiseTime) : 1.0f;
        const eng::Vec3 p = s->transform().localPosition();
        s->transform().setLocalPosition({p.x, top_ - 0.5f + t, 0});
    }
    if (eng::GameObject* f = flash_.get()) {
        // The remaining share scales the authored alpha: with FlashTime 0.5 and age_ 0.25 it is
        // 0.5, so an alpha of 0.85 becomes 0.425.
        const float left = FlashTime > 0 ? std::max(0.0f, 1.0f - age_ / FlashTime) : 0.0f;
        if (auto* r = f->getComponent<eng::SpriteRenderer>()) r->color.a = FlashColor.a * left;
        if (left <= 0) f->setActive(false);
    }
}
