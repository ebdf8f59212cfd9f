#pragma once
// What the renderer draws: components that implement Drawable, components of
// other layers through a drawer registered for their type (skeletons), and
// subtrees owned by an OverlayRoot (UI canvases), drawn after the world.
#include <functional>

#include "engine/core/math.h"

namespace eng {

class Component;
class Painter;
struct TypeInfo;
struct View;

class Drawable {
public:
    virtual ~Drawable() = default;
    /// Order among world drawables: higher is drawn later; ties go by hierarchy order.
    virtual int drawOrder() const { return 0; }
    /// Draws the component in `view`'s units (world units, or UI units on a canvas).
    virtual void draw(Painter& painter, const View& view) = 0;
    /// The world box it draws within, so the renderer can leave it out before
    /// sorting when it is off screen; false when not known (it is then kept).
    virtual bool cullBounds(Vec2& min, Vec2& max) const { return false; }
};

/// A component whose object's subtree is drawn in screen space after the world.
class OverlayRoot {
public:
    virtual ~OverlayRoot() = default;
    /// Overlays are drawn in ascending order (ties: hierarchy order).
    virtual int overlayOrder() const = 0;
};

/// Draws components of a type this layer does not know (the skeletons of engine/anim).
struct ForeignDrawer {
    std::function<int(const Component&)> drawOrder;
    std::function<void(Component&, Painter&, const View&)> draw;
};

/// Registers `drawer` for `type` and the types derived from it (call before the first frame).
void registerDrawer(const TypeInfo& type, ForeignDrawer drawer);

/// How a component takes part in drawing; each null where it does not. Found
/// once per component type, so a frame pays no cast per component.
struct DrawRole {
    Drawable* drawable = nullptr;
    OverlayRoot* overlay = nullptr;
    const ForeignDrawer* foreign = nullptr;
};
DrawRole drawRole(Component& c);
/// The drawer for `type` or one of its bases; null when none.
const ForeignDrawer* findDrawer(const TypeInfo& type);
bool anyForeignDrawers();

}  // namespace eng
