#pragma once
// A ground that runs along with the player while the player stands on it and
// holds right, up to MaxX; it keeps SpaceX to the player's left.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class PlayerControl;

class GroundMovewithPlayer : public eng::Component {
    TRAPLINE_COMPONENT(GroundMovewithPlayer)
public:
    /// The player, taken 0.1 s after the first frame.
    eng::Ref<PlayerControl> Target;
    /// Horizontal distance between ground and player, without its sign.
    float SpaceX = 0;
    /// The ground does not follow beyond this x.
    float MaxX = 0;
    /// The player stands on it.
    bool CheckOnMove = false;

    void DelayCheckTarget();
    /// Carries the ground along (after every frame).
    void OnMove();

    void start() override;
    void lateUpdate() override { OnMove(); }
    void onContactPersist(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
};
