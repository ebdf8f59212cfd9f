/*
 * Turns button events into changes on the live player in CurrentPlayer: the four move handlers
 * feed pressMove and releaseMove, which raise or clear MoveRight and MoveLeft, while jump and down
 * go straight to the player. Without a live player each of them does nothing.
 */
#include "game/core/control.h"

#include "engine/core/world.h"
#include "game/core/player_control.h"

eng::Ref<Control> Control::_instance;
eng::Ref<PlayerControl> Control::CurrentPlayer;

TRAPLINE_REGISTER(Control) {
    t.method("BtnMoveRight", &Control::BtnMoveRight);
    t.method("BtnMoveLeft", &Control::BtnMoveLeft);
    t.method("ReleaseBtnRight", &Control::ReleaseBtnRight);
    t.method("ReleaseBtnLeft", &Control::ReleaseBtnLeft);
    t.method("Jump", &Control::Jump);
    t.method("Down", &Control::Down);
}

void Control::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}

void Control::pressMove(bool rightButton) {
    PlayerControl* p = CurrentPlayer.get();
    if (!p || p->Pushleft) return;
    // With the controls swapped, each button drives the other direction.
    const bool right = rightButton == (p->FlipCheck == 1);
    (right ? p->MoveRight : p->MoveLeft) = true;
}

void Control::releaseMove(bool rightButton) {
    PlayerControl* p = CurrentPlayer.get();
    if (!p) return;
    // Same mapping as in pressMove: with FlipCheck at 1 the right button gives true == true, so
    // right; with any other value it gives true == false, so left.
    const bool right = rightButton == (p->FlipCheck == 1);
    (right ? p->MoveRight : p->MoveLeft) = false;
    if (!p->jumping) p->Idle();
}

void Control::BtnMoveRight() { pressMove(true); }
void Control::BtnMoveLeft() { pressMove(false); }
void Control::ReleaseBtnRight() { releaseMove(true); }
void Control::ReleaseBtnLeft() { releaseMove(false); }

void Control::Jump() {
    if (PlayerControl* p = CurrentPlayer.get()) p->Jump();
}

void Control::Down() {
    if (PlayerControl* p = CurrentPlayer.get()) p->Down();
}
