#pragma once
// A circle collider; under a non-uniform scale the larger axis sets the radius.
#include "engine/physics/collider.h"

namespace eng {

class CircleCollider : public Collider {
    TRAPLINE_COMPONENT(CircleCollider)
    friend struct PhysicsFields;

public:
    /// Radius in local units.
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    Geometry geometry(const Frame& f) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
