// Draws skeletons with the world renderer: each slot's quad, back to front,
// a sprite's picture mapped onto it or a shape filling it. The renderer calls
// this for every enabled SkeletonAnimation in its draw order.
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/view.h"

namespace eng {
namespace {

// White shapes, tinted per quad; rounded corners by radius (a fraction of the shorter side).
const Sprite& shape(SpriteShape kind, float radius) {
    static std::map<std::pair<int, int>, std::shared_ptr<Sprite>> cache;
    const int key = static_cast<int>(std::lround(radius * 1000));
    auto& s = cache[{static_cast<int>(kind), key}];
    if (!s) s = makeShapeSprite("skeleton shape", kind, Color{}, {1, 1}, key / 1000.0f);
    return *s;
}

void drawSkeleton(Component& c, Painter& painter, const View& view) {
    auto& skeleton = static_cast<SkeletonAnimation&>(c);
    if (!skeleton.visible) return;
    const SkeletonPose& pose = skeleton.pose();
    if (pose.empty()) return;
    const Vec2 a = view.toScreen(pose.boundsMin), b = view.toScreen(pose.boundsMax);
    if (!painter.visible({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)})) return;
    Assets& assets = skeleton.world().assets();
    for (const PoseQuad& q : pose.quads) {
        Vec2 px[4];
        for (int i = 0; i < 4; ++i) px[i] = view.toScreen(q.corners[i]);
        const Color color = view.tinted(q.color);
        switch (q.kind) {
            case AttachmentKind::Sprite:
                try {
                    painter.drawSpriteQuad(*assets.get<Sprite>(*q.sprite), px, color);
                } catch (const std::exception& e) {
                    static std::set<std::string> told;  // one line per missing sprite, not one a frame
                    if (told.insert(*q.sprite).second) log::error(e.what());
                }
                break;
            case AttachmentKind::Rect: painter.fillQuad(px, color); break;
            case AttachmentKind::Circle: painter.drawSpriteQuad(shape(SpriteShape::Circle, 0.5f), px, color); break;
            case AttachmentKind::RoundRect:
                painter.drawSpriteQuad(shape(SpriteShape::RoundRect, std::max(q.cornerRadius.x, q.cornerRadius.y)), px, color);
                break;
        }
    }
}

const bool kRegistered = [] {
    registerDrawer(SkeletonAnimation::staticType(),
                   {[](const Component& c) { return static_cast<const SkeletonAnimation&>(c).sortingOrder; }, drawSkeleton});
    return true;
}();

}  // namespace
}  // namespace eng
