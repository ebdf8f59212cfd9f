#pragma once
// A block that hovers above the player (at y 5.55, just over the top of the
// screen), follows it 0.2 a frame, and every seven seconds drops to -1.8 onto
// it, rests and rises again. It acts only while its x is below LimitX.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

class Cucdatdichuyencungnhanvat : public eng::Component {
    TRAPLINE_COMPONENT(Cucdatdichuyencungnhanvat)
public:
    /// The player, once found.
    eng::Ref<eng::GameObject> Target;
    /// The drop is due.
    bool Actived = false;
    /// A drop is in progress.
    bool Playtween = false;
    /// The block's own position tween, used for the drop.
    eng::Ref<eng::TweenPosition> TweenPos;
    /// The block acts only while its x is below this.
    float LimitX = 0;

    eng::Routine delayActive();
    eng::Routine PlaytweenPos();

    void start() override;
    void lateUpdate() override;
};
