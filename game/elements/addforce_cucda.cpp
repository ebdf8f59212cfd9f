#include "game/elements/addforce_cucda.h"

#include "engine/core/game_object.h"

TRAPLINE_REGISTER(AddforceCucda) {
    t.field("Timedelay", &AddforceCucda::Timedelay);  /// seconds
    t.field("Force", &AddforceCucda::Force);
    t.field("Dir", &AddforceCucda::Dir);
    t.field("Addfoced", &AddforceCucda::Addfoced);
    t.method("Addforce", &AddforceCucda::Addforce);
}

namespace {
// Below this speed (units/s) the thrown rock has come to rest.
constexpr float kSettledSpeed = 0.2f;
}  // namespace

void AddforceCucda::start() {
    rig2D = getComponent<eng::Body>();
    invoke("Addforce", Timedelay);
}

void AddforceCucda::Addforce() {
    if (eng::Body* body = rig2D.get()) body->addImpulse({Force * Dir.x, Force * Dir.y});
    Addfoced = true;
}

void AddforceCucda::update() {
    if (!Addfoced) return;
    eng::Body* body = rig2D.get();
    if (body && body->velocity().length() < kSettledSpeed) {
        Addfoced = false;
        gameObject().tag = "Ground";
    }
}
