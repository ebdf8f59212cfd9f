#pragma once
// A pipe the player can stand on and press down at; its kind decides what the
// down press does: lose, a launch, a win, or a hidden trap shown. A swinging
// pipe does nothing on down but swings aside the first time it is touched.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

class PlayerControl;

/// The pipe's kind; the numbers are stored in level data.
enum class PipeTypes {
    WelcomeToHell = 1,
    PushPipe = 2,
    WinPipe = 3,
    ShowTrapPipe = 4,
    Xoayngang = 5,
};

class PipeControl : public eng::Component {
    TRAPLINE_COMPONENT(PipeControl)
public:
    PipeTypes Type{};
    /// Not used by the behaviour.
    eng::Ref<eng::GameObject> NextPos;
    /// Launch strength of a push pipe.
    float Force = 0;
    /// Launch direction of a push pipe (x and y used).
    eng::Vec3 Dir;
    /// What a trap pipe shows.
    eng::Ref<eng::GameObject> Trap;
    /// Not used by the behaviour.
    eng::Vec3 newPos;
    /// The swing, taken from the object before the first frame.
    eng::Ref<eng::TweenRotation> TweenRot;
    /// A swinging pipe has swung.
    bool actived = false;

    /// The down press while `player` stands on (or last stood on) this pipe.
    void CheckPipeLogic(PlayerControl& player);

    void start() override;
    void onContactBegin(const eng::Contact& c) override;
};
