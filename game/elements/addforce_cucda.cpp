/*
 * Throws the object's body once with a delayed impulse, then watches its speed. start schedules
 * the throw, Addforce applies it and raises Addfoced, and update does nothing until that flag is
 * up, then waits for the body to slow down before tagging the object as ground. The level rule
 * below checks for the kind of body an impulse can move.
 */
#include "game/elements/addforce_cucda.h"

#include "engine/core/game_object.h"
#include "game/core/level_rules.h"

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
    // A rock waiting for its throw is at rest too; without this test it would become ground before
    // it ever flew.
    if (!Addfoced) return;
    eng::Body* body = rig2D.get();
    if (body && body->velocity().length() < kSettledSpeed) {
        // Lowering the flag ends the watch, so one throw changes the tag once.
        Addfoced = false;
        gameObject().tag = "Ground";
    }
}

// ---------------------------------------------------------------- level data

namespace {

void checkRocks(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<AddforceCucda>(level, [&](const AddforceCucda& r) {
        const auto* body = r.gameObject().getComponent<eng::Body>();
        if (!body || body->bodyType() != eng::BodyType::Dynamic)
            report(&r.gameObject(), "an AddforceCucda needs a dynamic Body (it is thrown)");
    });
}

// The rock becomes ground where it comes to rest.
bool thrown(const eng::GameObject& o) { return o.getComponent<AddforceCucda>() != nullptr; }

const bool registered = level_check::addRule("AddforceCucda", &checkRocks) &&
                        level_check::addUnmodelled("AddforceCucda", &thrown);

}  // namespace
