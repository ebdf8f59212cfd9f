#pragma once
// A block that turns on the player: entering its trigger springs it (its tween
// plays, hidden traps get their colliders, and the block turns deadly or
// starts its conveyor child); a troll block slides further along each time the
// player steps off it; a falling one settles as ground where it lands, and may
// bring a brick group down with it.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

class GroundTrap : public eng::Component {
    TRAPLINE_COMPONENT(GroundTrap)
public:
    /// Traps whose colliders are enabled when this one springs.
    std::vector<eng::Ref<eng::GameObject>> NextTrap;
    /// Played by ChangeTag (optional).
    eng::Ref<eng::TweenPosition> NextTween;
    /// Slides 1.5 further along x each time the player steps off it.
    bool TrollMoveGround = false;
    /// Springing starts the first child (a conveyor) instead of making the block deadly.
    bool bangchuyen = false;
    /// Settles as ground when it lands on "Ground".
    bool FallingGround = false;
    /// On landing, collapse the brick group of OBJConnectGround (once).
    bool ConnectGround = false;
    /// A special ground block whose brick group collapses.
    eng::Ref<eng::GameObject> OBJConnectGround;

    /// Turns the block into a "Flip" post and plays NextTween (bound by level data).
    void ChangeTag();

    void onTriggerBegin(eng::Collider& other) override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
};
