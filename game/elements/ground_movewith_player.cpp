/*
 * Drags a ground along behind the player. Contacts set and clear CheckOnMove, and OnMove reads it
 * after each frame: it either places the ground SpaceX behind the player or measures that gap
 * afresh. Nothing moves until DelayCheckTarget has found the player.
 */
#include "game/elements/ground_movewith_player.h"

#include <cmath>

#include "engine/physics/contact.h"
#include "game/core/control.h"
#include "game/core/player_control.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(GroundMovewithPlayer) {
    t.field("SpaceX", &GroundMovewithPlayer::SpaceX);
    t.field("MaxX", &GroundMovewithPlayer::MaxX);
    t.field("CheckOnMove", &GroundMovewithPlayer::CheckOnMove);
    t.method("DelayCheckTarget", &GroundMovewithPlayer::DelayCheckTarget);
}

namespace {
// The player is spawned by then.
constexpr float kFindPlayerAfter = 0.1f;
}  // namespace

// The string must match the method name registered above.
void GroundMovewithPlayer::start() { invoke("DelayCheckTarget", kFindPlayerAfter); }

void GroundMovewithPlayer::DelayCheckTarget() {
    Target = Control::CurrentPlayer;
    if (PlayerControl* p = Target.get()) SpaceX = std::fabs(transform().position().x - p->transform().position().x);
}

void GroundMovewithPlayer::OnMove() {
    PlayerControl* p = Target.get();
    if (!p || !CheckOnMove) return;
    const eng::Vec3 here = transform().position();
    const float px = p->transform().position().x;
    // With the player at 5 and the ground at 3 the gap is 2, so a player who walks to 5.1 brings
    // the ground to 3.1. Measuring again whenever the ground is not following lets the next ride
    // start without a jump.
    if (p->MoveRight && here.x < MaxX) transform().setPosition({px - SpaceX, here.y, 0});
    else SpaceX = std::fabs(here.x - px);
}

void GroundMovewithPlayer::onContactPersist(const eng::Contact& c) {
    if (c.otherTag() == "Player") CheckOnMove = true;
}

void GroundMovewithPlayer::onContactEnd(const eng::Contact& c) {
    if (c.otherTag() == "Player") CheckOnMove = false;
}

// ---------------------------------------------------------------- level data

namespace {

bool runsAlong(const eng::GameObject& o) { return o.getComponent<GroundMovewithPlayer>() != nullptr; }

const bool registered = level_check::addUnmodelled("GroundMovewithPlayer", &runsAlong);

}  // namespace
