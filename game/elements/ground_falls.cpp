// Timed and falling grounds: the stand timer that breaks or drops a block
// under the player, and the brick group that falls as one.
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/special_ground.h"

namespace {
// A block that gives way under the player is heavy, so it carries the player down.
constexpr float kFallingMass = 1000.0f;
// A FallingGround drops fast, through everything.
constexpr float kFallingGroundGravity = 10.0f;
constexpr float kBrickMass = 2000.0f;
const char* const kTrapTag = "Trap";

eng::Body* addFallingBody(eng::GameObject& o, float mass, float gravityScale) {
    auto* body = o.addComponent<eng::Body>();
    body->setMass(mass);
    body->setGravityScale(gravityScale);
    return body;
}
}  // namespace

void SpecialGround::standTimer() {
    timeCount += time().deltaTime();
    if (timeCount < timeBreak) return;
    switch (Types) {
        case GroundType::FallingGround:
            // One with an authored body already stays where it is.
            if (getComponent<eng::Body>()) break;
            addFallingBody(gameObject(), kFallingMass, kFallingGroundGravity);
            if (auto* c = getComponent<eng::Collider>()) c->setEnabled(false);
            break;
        case GroundType::ShakeGround:
            if (getComponent<eng::Body>()) break;
            addFallingBody(gameObject(), kFallingMass, speedEnemy);
            // It keeps its collider and breaks where it lands.
            Types = GroundType::FallingBrick;
            break;
        case GroundType::BreakGround:
            breakBlock();
            break;
        default:
            break;
    }
}

void SpecialGround::BreakGroupFallingBrick() {
    if (spawnedEnemy) return;  // the group falls once
    spawnedEnemy = true;
    for (const auto& ref : GroupfallingBrick) {
        eng::GameObject* brick = ref.get();
        if (!brick || brick->getComponent<eng::Body>()) continue;
        eng::Body* body = addFallingBody(*brick, kBrickMass, 1.0f);
        body->setConstraints(true, false, true);  // straight down
        body->setContinuous(true);
        brick->tag = kTrapTag;
    }
    breakBlock();
}

namespace ground_kinds {

bool hitGroupFallingBrick(SpecialGround& g) {
    g.BreakGroupFallingBrick();
    return true;
}

}  // namespace ground_kinds
