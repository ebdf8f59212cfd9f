// Bumps and breaks: the bump of a hit block, bricks, the rising block, the
// spinner toggle, the board and the gravity flip.
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/player_control.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/special_ground.h"
#include "game/elements/trap_spin.h"

namespace {
// The bump: the block jumps this far up, for this long.
constexpr float kBumpHeight = 0.2f;
constexpr float kBumpSeconds = 0.1f;
// How long the brick-break effect lives.
constexpr float kBreakEfxSeconds = 0.66f;
// A ChangePosGround rises this far.
constexpr float kChangePosRise = 2.3f;
}  // namespace

eng::Routine SpecialGround::ClockClock() {
    const eng::Vec3 start = transform().position();
    // A ChangePosGround neither moves nor sounds: its tween moves it.
    if (Types == GroundType::ChangePosGround) co_return;
    transform().setPosition({start.x, start.y + kBumpHeight, 0});
    if (PlayerControl* p = Control::CurrentPlayer.get())
        p->PlaySound(Types == GroundType::Brick ? p->AudioBreakBrick : p->AudioBoxHit);
    co_await eng::wait(kBumpSeconds);
    transform().setPosition({start.x, start.y, 0});
}

void SpecialGround::breakBlock() {
    // Two contacts of one step may both break it: one effect.
    if (gameObject().destroying()) return;
    if (GameplayControl* g = GameplayControl::_instance.get()) g->SpawnEfx(g->EfxGachvo, transform().position(), kBreakEfxSeconds);
    world().destroy(&gameObject());
}

void SpecialGround::ShowBoard() {
    setSprite(SpriteChange);
    if (eng::GameObject* b = Board.get(); b && !b->activeSelf()) b->setActive(true);
}

void SpecialGround::ReturnChangeTweenPos() { ChangedTweenPos = false; }

namespace ground_kinds {

bool hitBrick(SpecialGround& g) {
    g.breakBlock();
    return true;
}

bool hitChangePos(SpecialGround& g) {
    if (g.ChangedTweenPos) return false;
    g.ChangedTweenPos = true;
    if (auto* tween = g.getComponent<eng::TweenPosition>()) {
        const eng::Vec3 at = tween->worldSpace ? g.transform().position() : g.transform().localPosition();
        tween->from = at;
        tween->to = at + eng::Vec3{0, kChangePosRise, 0};
        tween->playForward();
        tween->resetToBeginning();  // from the start, whatever it played before
    }
    return true;
}

bool hitChangeDirSpin(SpecialGround& g) {
    for (const auto& spin : g.trapSpin)
        if (TrapSpin* s = spin.get()) s->ChangeChildCount();
    return true;
}

bool hitBoard(SpecialGround& g) {
    g.JumpCount += 1;
    if (g.JumpCount >= g.BoardJump) g.ShowBoard();
    return true;
}

bool hitReverse(SpecialGround&) {
    if (PlayerControl* p = Control::CurrentPlayer.get()) {
        p->CurrentGravityScale = -p->CurrentGravityScale;
        p->Opposite(p->CurrentGravityScale);
    }
    return true;
}

}  // namespace ground_kinds
