#pragma once
// Grounds that appear and vanish in turn: each, once shown, shows the next one
// after TimeShowHide and vanishes TimeToHide later. One that counts while the
// player stands on it instead shows the next ground 0.6 s before its standing
// time runs out and vanishes at 0.2 s; stepping off resets the count.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class ShowHideGround : public eng::Component {
    TRAPLINE_COMPONENT(ShowHideGround)
public:
    /// The next ground of the chain.
    eng::Ref<eng::GameObject> NextGround;
    /// A second next ground (timed chain only; optional).
    eng::Ref<eng::GameObject> NextGround2;
    /// Seconds before the next ground is shown (timed chain).
    float TimeShowHide = 0;
    /// Standing time left, seconds.
    float TimeAlive = 0;
    /// Standing time allowed, seconds.
    float InitTimeAlive = 0;
    /// Seconds between showing the next ground and hiding this one (timed chain).
    float TimeToHide = 0;
    /// The player stands on it and the standing countdown runs.
    bool triggerWithPlayer = false;
    /// Landing on it switches from the timed chain to the standing countdown.
    bool CoundownTimeWhenTriggerPlayer = false;

    eng::Routine CoundownShowHideGround();

    void start() override;
    void onEnable() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
};
