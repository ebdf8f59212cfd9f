#pragma once
// A conveyor belt: it stays where it is, but every physics step its surface
// moves, so whatever rests on it is carried along x toward
// -(direction * selfDirection) by friction.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"

class BangChuyen : public eng::Component {
    TRAPLINE_COMPONENT(BangChuyen)
public:
    /// Belt direction, negative or not.
    int direction = 0;
    /// Second direction factor.
    int selfDirection = 1;
    /// Units per second.
    float speed = 0;
    /// The belt's own (kinematic) body, taken at creation.
    eng::Ref<eng::Body> rigid2D;

    void onCreate() override;
    void fixedUpdate() override;
};
