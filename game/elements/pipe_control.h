#pragma once
// A pipe the player can stand on and press down at; its kind decides what the
// down press does.
#include "engine/core/math.h"
#include "engine/core/ref.h"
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
    /// Launch strength of a push pipe.
    float Force = 0;
    /// Launch direction of a push pipe (x and y used).
    eng::Vec3 Dir;
    /// What a trap pipe shows.
    eng::Ref<eng::GameObject> Trap;

    /// The down press while `player` stands on (or last stood on) this pipe.
    void CheckPipeLogic(PlayerControl& player);
};
