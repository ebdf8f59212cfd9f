#include "game/elements/move_ground_control.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "game/core/player_control.h"
#include "engine/core/layers.h"
#include "game/core/level_rules.h"

TRAPLINE_REGISTER(MoveGroundControl) {
    t.field("Move", &MoveGroundControl::Move);
    t.field("DirMove", &MoveGroundControl::DirMove);
    t.field("speed", &MoveGroundControl::speed);  /// units/s
}

namespace {
// Contact heights and sides in the block's own units: above this it was
// landed on; a side touch left of this x starts the slide.
constexpr float kTopY = 0.35f;
constexpr float kSideX = 0.3f;
}  // namespace

void MoveGroundControl::update() {
    if (!Move) return;
    const eng::Vec2 d = transform().transformDirection(DirMove.xy()) * (speed * time().deltaTime());
    transform().translate({d.x, d.y, 0});
}

void MoveGroundControl::onContactBegin(const eng::Contact& c) {
    if (c.otherTag() != "Player" || !c.other) return;
    const eng::Vec3 local = transform().inverseTransformPoint(eng::Vec3(c.point()));
    if (local.y > kTopY) {
        if (auto* player = c.other->getComponent<PlayerControl>()) player->Bounce();
    } else if (local.x < kSideX) {
        Move = true;  // and it never stops
    }
}

// ---------------------------------------------------------------- level data

namespace {

void checkSliders(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<MoveGroundControl>(level, [&](const MoveGroundControl& m) {
        const eng::GameObject& o = m.gameObject();
        // The player's wall probes stop it short of a block on these layers: it would never be run into.
        if (o.layer == eng::layers::fromName("Default") || o.layer == eng::layers::fromName("Ground"))
            report(&o, "a MoveGroundControl must be on a layer the player's probes do not see (\"Item\"), or it is never run into");
        if (!(m.speed > 0) || m.DirMove == eng::Vec3{}) report(&o, "MoveGroundControl needs a speed above 0 and a DirMove");
    });
}

bool slides(const eng::GameObject& o) { return o.getComponent<MoveGroundControl>() != nullptr; }

const bool registered = level_check::addRule("MoveGroundControl", &checkSliders) &&
                        level_check::addUnmodelled("MoveGroundControl", &slides);

}  // namespace
