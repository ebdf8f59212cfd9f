#include "game/elements/move_ground_control.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "game/core/player_control.h"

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
