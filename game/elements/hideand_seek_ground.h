#pragma once
// A piece that moves out of the way a second after the player comes near,
// stays out for Time seconds and comes back; it does so once.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

class HideandSeekGround : public eng::Component {
    TRAPLINE_COMPONENT(HideandSeekGround)
public:
    /// Already set off.
    bool Seeked = false;
    /// The object's own position tween, taken before the first frame.
    eng::Ref<eng::TweenPosition> tweenPos;
    /// Seconds it stays out.
    float Time = 0;

    eng::Routine Active();

    void start() override;
    void onTriggerBegin(eng::Collider& other) override;
};
