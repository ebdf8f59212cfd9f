#pragma once
// A rectangle collider.
#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
    TRAPLINE_COMPONENT(BoxCollider)
    friend struct PhysicsFields;

public:
    /// Width and height in local units.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    Geometry geometry(const Frame& f) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace eng
