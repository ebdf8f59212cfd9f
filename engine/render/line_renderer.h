#pragma once
// A straight line of some width between two points.
#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/core/type_registry.h"
#include "engine/render/drawable.h"

namespace eng {

class LineRenderer : public Component, public Tintable, public Drawable {
    TRAPLINE_COMPONENT(LineRenderer)
public:
    /// The two ends: world points, or points of the object's local space when not useWorldSpace.
    Vec3 start, end;
    bool useWorldSpace = true;
    /// World units.
    float width = 0.05f;
    Color color{};
    int sortingOrder = 0;

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const View& view) override;
};

}  // namespace eng
