#pragma once
// A rock thrown once, Timedelay seconds after the level starts; once it comes
// to rest it is ordinary ground.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"

class AddforceCucda : public eng::Component {
    TRAPLINE_COMPONENT(AddforceCucda)
public:
    /// Seconds before the throw.
    float Timedelay = 0;
    /// Impulse strength (N·s per unit of direction).
    float Force = 0;
    /// Impulse direction (x and y used).
    eng::Vec3 Dir;
    /// The rock's body, taken before the first frame.
    eng::Ref<eng::Body> rig2D;
    /// Thrown and not yet settled.
    bool Addfoced = false;

    /// The throw.
    void Addforce();

    void start() override;
    void update() override;
};
