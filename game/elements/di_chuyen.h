#pragma once
// A piston: its mover travels from this object toward `target` (along the
// object's down axis) and back, pausing `delay` at each end, for good. A
// random one draws its travel time and pause once, from the game's seeded
// generator, so runs repeat.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"

class DiChuyen : public eng::Component {
    TRAPLINE_COMPONENT(DiChuyen)
public:
    /// The far end of the travel (placed below the object in its own frame).
    eng::Ref<eng::GameObject> target;
    /// The body that moves (a child of this object, kinematic).
    eng::Ref<eng::Body> mover;
    /// Travel length: the distance to target, measured before the first frame.
    float amount = 0;
    /// Seconds for one travel.
    float time = 0;
    /// Seconds of pause at each end.
    float delay = 0;
    /// amount / time, units per second.
    float speed = 0;
    /// Draw time (1.1 to 2.3 s) and delay (0.5 to 1.3 s) at random.
    bool random = false;

    eng::Routine coroMove();

    void start() override;

private:
    eng::Routine stroke(eng::Vec2 along);
};
