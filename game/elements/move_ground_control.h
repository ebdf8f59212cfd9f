#pragma once
// A block that slides away for good when the player runs into its side, and
// bounces the player off its top.
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

class MoveGroundControl : public eng::Component {
    TRAPLINE_COMPONENT(MoveGroundControl)
public:
    /// Sliding (set by the player's push; may be authored).
    bool Move = false;
    /// Direction in the block's own axes.
    eng::Vec3 DirMove;
    /// Units per second.
    float speed = 0;

    void update() override;
    void onContactBegin(const eng::Contact& c) override;
};
