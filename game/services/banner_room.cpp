/*
 * Shrinks and lifts the listed screens while the component is enabled and undoes it when disabled.
 * onEnable records each screen's position and scale in rest_ before changing them, and onDisable
 * writes those recorded values back instead of reversing the arithmetic. After either change the
 * anchors below the screen are applied again.
 */
#include "game/services/banner_room.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_anchor.h"

namespace {

// Anchored pieces keep to the edges of the screen as it now stands.
void reanchor(eng::GameObject& screen) {
    std::vector<eng::UIAnchor*> anchors;
    screen.getComponentsInChildren<eng::UIAnchor>(anchors, true);
    for (eng::UIAnchor* a : anchors) a->apply();
}

}  // namespace

TRAPLINE_REGISTER(BannerRoom) {
    t.field("Screens", &BannerRoom::Screens);
    t.field("Scale", &BannerRoom::Scale);
    t.field("Lift", &BannerRoom::Lift);  /// UI units
}

void BannerRoom::onEnable() {
    rest_.clear();
    for (const auto& s : Screens) {
        eng::GameObject* o = s.get();
        if (!o) continue;
        eng::Transform& t = o->transform();
        rest_.push_back({s, t.localPosition(), t.localScale()});
        const eng::Vec3 p = t.localPosition(), k = t.localScale();
        // With the defaults, a screen at scale 1 and y 0 goes to scale 0.875 and y 50; depth keeps
        // its scale.
        t.setLocalScale({k.x * Scale, k.y * Scale, k.z});
        t.setLocalPosition({p.x, p.y + Lift, p.z});
        reanchor(*o);
    }
}

void BannerRoom::onDisable() {
    for (const Rest& r : rest_) {
        // A reference that has gone null since onEnable is skipped.
        if (eng::GameObject* o = r.screen.get()) {
            o->transform().setLocalScale(r.scale);
            o->transform().setLocalPosition(r.position);
            reanchor(*o);
        }
    }
    rest_.clear();
}
