#pragma once
// A spring block that throws the player: touched, it pushes the player away
// from its centre; entered through its trigger, it stops the player and
// launches it along Dir, springing (its scale tween or its animation) and
// setting off its moving traps.
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class Push : public eng::Component {
    TRAPLINE_COMPONENT(Push)
public:
    /// Impulse given to the player (N·s per unit of direction).
    float Force = 0;
    /// Launch direction of the trigger (x and y used).
    eng::Vec3 Dir;
    /// A hole: no scale tween to play.
    bool Hole = false;
    /// Its position tween plays when the spring fires (optional).
    eng::Ref<eng::GameObject> MoveTrap;
    /// Springs with its skeletal animation ("Blockloxo_Left", "Blockloxo_Up").
    bool HaveAnimator = false;
    /// Its position tween plays when the spring fires (optional).
    eng::Ref<eng::GameObject> MoveThorn;
    /// The spring's sound; made before the first frame when the object has none.
    eng::Ref<eng::AudioSource> _Audio;

    void start() override;
    void onContactBegin(const eng::Contact& c) override;
    void onTriggerBegin(eng::Collider& other) override;

private:
    void playSound();
};
