#pragma once
// The input singleton: the on-screen move, jump and down buttons act through it
// on the live player. The move buttons honour the control swap (FlipCheck) and
// do nothing once a push to the left has taken the controls away (Pushleft).
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class PlayerControl;

class Control : public eng::Component {
    TRAPLINE_COMPONENT(Control)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<Control> _instance;
    /// The live player; each player writes itself here before its first frame.
    static eng::Ref<PlayerControl> CurrentPlayer;

    /// Right button pressed.
    void BtnMoveRight();
    /// Left button pressed.
    void BtnMoveLeft();
    /// Right button released.
    void ReleaseBtnRight();
    /// Left button released.
    void ReleaseBtnLeft();
    /// Jump button.
    void Jump();
    /// Down button (pipes).
    void Down();

    /// What the move buttons do, for callers without an instance at hand (the arrow keys).
    static void pressMove(bool rightButton);
    static void releaseMove(bool rightButton);

    void onCreate() override;
};
