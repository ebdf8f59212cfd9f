#pragma once
// A switch that, pressed by the player, takes away a ground the player needs;
// Interactivetrue (bound by level data) brings it back.
#include "engine/core/ref.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

class Congtac : public eng::Component {
    TRAPLINE_COMPONENT(Congtac)
public:
    /// The ground the switch removes.
    eng::Ref<eng::GameObject> HiddenNeedGround;
    /// The switch has been used; it reacts only while false.
    bool canInteractive = false;
    /// The object's own position tween (the press), taken before the first frame.
    eng::Ref<eng::TweenPosition> tween;

    /// Brings the removed ground back.
    void Interactivetrue();

    void start() override;
    void onContactBegin(const eng::Contact& c) override;
};
