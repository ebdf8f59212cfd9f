#pragma once
// An orthographic camera: its object's position is the centre of the view,
// `orthographicSize` is half the height shown, in world units.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/render/view.h"

namespace eng {

class Camera : public Component {
    TRAPLINE_COMPONENT(Camera)
public:
    /// Half the height of the view, world units.
    float orthographicSize = 5;
    /// Fills the picture behind everything.
    Color backgroundColor = Color::hex(0xF3E6CC);

    /// The first enabled camera on an active object (hierarchy pre-order), or null.
    static Camera* main(const World& world);

    /// Screen width over height.
    float aspect() const;
    /// Half the width and half the height shown, world units.
    Vec2 halfExtents() const;
    /// The view at the current screen size, or at `width` by `height` pixels.
    View view() const;
    View view(int width, int height) const;
    /// World point to screen pixels (origin top-left, y down).
    Vec2 worldToScreen(Vec3 world) const;
    /// Screen pixels to the world point (z 0).
    Vec3 screenToWorld(Vec2 pixels) const;
    /// UI units (800 tall, origin at the centre, y up) to the world point and back.
    Vec3 uiToWorld(Vec2 ui) const;
    Vec2 worldToUI(Vec3 world) const;
};

}  // namespace eng
