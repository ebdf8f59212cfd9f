#pragma once
// A tripwire: the player passing switches on hidden objects (playing their
// position tweens), a shell enemy or a moving platform may trip it too, and a
// player's pass can reveal a boss health bar. It can also hold its own object
// frozen for a while after the level starts.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class SetactiveObject : public eng::Component {
    TRAPLINE_COMPONENT(SetactiveObject)
public:
    /// What the tripwire switches on.
    std::vector<eng::Ref<eng::GameObject>> ObjectWannaActive;
    /// A boss health bar group revealed by the player's pass (optional).
    eng::Ref<eng::GameObject> GroupHealthBar;
    /// Upward shift given to the bar group's first child on each pass.
    float yGrouphealthBar = 0;
    /// Hold this object frozen at the start.
    bool delaySetactive = false;
    /// A moving platform also trips the wire.
    bool ActiveWhenTriggerWithMovement = false;
    /// Seconds the object stays frozen.
    float timeDelay = 0;

    /// Ends the freeze: the body simulates again and the position tween plays.
    void DelayActive();

    void onCreate() override;
    void onTriggerBegin(eng::Collider& other) override;

private:
    void switchOn();
};
