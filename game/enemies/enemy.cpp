/*
 * Runs an enemy's life outside its contact rules: set-up, walking, hurt display and the smart
 * kind's jumping. start settles direction, speed and hit points, and update then moves the node by
 * Dir and Speed each frame while the level runs. Other code lowers HP directly; update notices the
 * drop by comparing it with the value it saw last. Flip, Giant and slide change the same
 * direction, scale and speed fields, so their effects last into later frames.
 */
#include "game/enemies/enemy.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/control.h"
#include "game/core/game_value.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/enemies/enemy_kinds.h"
#include "game/shell/sound.h"

TRAPLINE_REGISTER(Enemy) {
    t.field("Types", &Enemy::Types);
    t.field("LeftMoveStart", &Enemy::LeftMoveStart);
    t.field("isDie", &Enemy::isDie);
    t.field("Player", &Enemy::Player);
    t.field("FlipGround", &Enemy::FlipGround);
    t.field("Pipe", &Enemy::Pipe);
    t.field("DestroyGround", &Enemy::DestroyGround);
    t.field("Dir", &Enemy::Dir);
    t.field("Speed", &Enemy::Speed);  /// units/s
    t.field("JumpStartEnemy", &Enemy::JumpStartEnemy);
    t.field("JumpWithPlayer", &Enemy::JumpWithPlayer);
    t.field("Force", &Enemy::Force);              /// N·s, upward
    t.field("speedEnemy", &Enemy::speedEnemy);    /// units/s; 0 takes GameValue.SpeedEnemy
    t.field("OriginalSizeX", &Enemy::OriginalSizeX);
    t.field("HP", &Enemy::HP);
    t.field("Rig2D", &Enemy::Rig2D);
    t.field("jumpHeight", &Enemy::jumpHeight);    /// units/s
    t.field("Grounded", &Enemy::Grounded);
    t.field("DetectedGroundLeft", &Enemy::DetectedGroundLeft);
    t.field("DetectedGroundRight", &Enemy::DetectedGroundRight);
    t.field("Layer_CheckJump", &Enemy::Layer_CheckJump);
    t.field("Layer_CheckGround", &Enemy::Layer_CheckGround);
    t.field("conQuaidungyen", &Enemy::conQuaidungyen);
    t.field("Defense", &Enemy::Defense);
    t.field("JumpCount", &Enemy::JumpCount);
    t.field("Gianted", &Enemy::Gianted);
    t.field("EfxDie", &Enemy::EfxDie);
    t.method("Jump", &Enemy::Jump);
    t.method("Giant", &Enemy::Giant);
    t.method("Flip", &Enemy::Flip);
    t.method("DelayAppear", &Enemy::DelayAppear);
}

namespace {

// A smart enemy is authored hidden and shows up this long into its life.
constexpr float kAppearDelay = 2.0f;
// The smart enemy's probes: circles of this radius at these offsets (world units).
constexpr float kProbeRadius = 0.05f;
// Used downwards for the ground and to both sides for obstacles.
constexpr float kProbeReach = 0.22f;
// The player "jumps hard" above this upward speed (a real jump, not a bounce).
constexpr float kHardJumpSpeed = 14.0f;
constexpr float kGiantScale = 3.0f;
constexpr float kGiantMass = 10.0f;

// Bosses show a hit: these animations of their skeleton, when it has them.
const char* const kHurtAnimation = "Hurt";
const char* const kWalkAnimation = "Walk";

GameplayControl* gameplay() { return GameplayControl::_instance.get(); }

// Without a running GameplayControl (an enemy tried on its own) the level counts as running.
bool levelRunning() {
    GameplayControl* g = gameplay();
    return !g || g->_isStart;
}

}  // namespace

PlayerControl* Enemy::currentPlayer() { return Control::CurrentPlayer.get(); }

void Enemy::playHitSound() {
    if (Sound* s = Sound::_instance.get()) s->PlaySoundEnemyHit();
}

// ---------------------------------------------------------------- set-up

void Enemy::onCreate() {
    if (Types == EnemyType::SmartEnemy) invoke("DelayAppear", kAppearDelay);
}

void Enemy::DelayAppear() {
    gameObject().setActive(true);
    if (auto* r = getComponent<eng::SpriteRenderer>()) r->setEnabled(true);
    if (auto* s = getComponent<eng::SkeletonAnimation>()) {
        s->setEnabled(true);
        s->visible = true;
    }
    setEnabled(true);
}

void Enemy::start() {
    if (!Rig2D) Rig2D = getComponent<eng::Body>();
    Flip(LeftMoveStart ? -1 : 1);
    GameValue defaults;
    const GameValue& values = GameValue::_instance ? *GameValue::_instance : defaults;
    Speed = speedEnemy > 0 ? speedEnemy : values.SpeedEnemy;
    // Comes after the speed choice, so it overrides speedEnemy as well. Dir is already set, so
    // raising Speed later is enough to make the enemy walk.
    if (conQuaidungyen) Speed = 0;
    if (JumpStartEnemy)
        if (eng::Body* body = Rig2D.get()) body->addImpulse({0, Force});
    // Every enemy of a level starts with the level's boss health.
    GameplayControl* g = gameplay();
    // With a current map, the HP from the level data is replaced; without one it stays.
    if (Map* m = g ? g->CurrentMap.get() : nullptr) HP = m->HPBoss;
    // Taken after HP is final, so that a hit before the first update still shows up as a drop.
    live_.shownHP = HP;
    live_.started = true;
}

// ---------------------------------------------------------------- operations

void Enemy::Flip(int dir) {
    Dir = dir;
    const eng::Vec3 s = transform().localScale();
    // The minus sign fits art that faces left: with OriginalSizeX 3, walking right gives an x
    // scale of -3 and walking left gives 3.
    transform().setLocalScale({OriginalSizeX * static_cast<float>(-dir), s.y, 1});
}

void Enemy::Jump() {
    if (!Grounded) return;
    // Replaces the whole velocity, so falling speed does not weaken the jump. The zero in x does
    // not stop the walk, because update moves the node itself.
    if (eng::Body* body = Rig2D.get()) body->setVelocity({0, jumpHeight});
}

void Enemy::Giant() {
    // Flip rebuilds the x scale from this field, so without the change the next turn would shrink
    // the giant's width again.
    OriginalSizeX = kGiantScale;
    transform().setLocalScale({kGiantScale, kGiantScale, kGiantScale});
    // Giant can be called before start has filled Rig2D, hence the direct lookup.
    if (eng::Body* body = Rig2D ? Rig2D.get() : getComponent<eng::Body>()) body->setMass(kGiantMass);
    Gianted = true;
}

void Enemy::slide(int dir) {
    // A speed other than 0 also matters to the shell rules: a low touch kicks a resting shell but
    // makes the player lose against a moving one.
    Speed = enemy_kind::kShellSlideSpeed;
    Flip(dir);
    gameObject().layer = 0;  // "Default": the sliding shell hits the enemies it passes
}

float Enemy::contactHeight(eng::Vec2 worldPoint) const {
    // Working in the enemy's own units lets the contact thresholds hold at every size: 0.6 above
    // the centre of an upright giant at scale 3 gives 0.2.
    return transform().inverseTransformPoint({worldPoint.x, worldPoint.y, 0}).y;
}

// ---------------------------------------------------------------- every frame

void Enemy::update() {
    if (isDie || !levelRunning()) return;
    transform().translate({static_cast<float>(Dir) * Speed * time().deltaTime(), 0, 0});
    // Must come before shownHP is updated, or the two would always be equal and no hit would show.
    if (HP < live_.shownHP) showHurt();
    live_.shownHP = HP;
    if (Types != EnemyType::SmartEnemy) return;
    smartProbes();
    PlayerControl* p = currentPlayer();
    // The product is positive when the player moves against gravity, whichever way gravity points:
    // a Velocity of -15 with a scale of -1 gives 15, which passes the limit of 14.
    if (JumpWithPlayer && p && p->jumping && p->Velocity * static_cast<float>(p->CurrentGravityScale) > kHardJumpSpeed)
        Jump();
}

void Enemy::showHurt() {
    if (!enemy_kind::of(Types).boss) return;
    eng::SkeletonAnimation* s = getComponent<eng::SkeletonAnimation>();
    // When the animation cannot be set, the current one keeps playing and no walk is queued.
    if (!s || !s->setAnimation(0, kHurtAnimation, false)) return;
    // Queued behind the hurt animation and looped, so the boss returns to walking by itself.
    s->addAnimation(0, kWalkAnimation, true, 0);
}

Enemy::Probe Enemy::probe(eng::Vec2 offset, eng::LayerMask mask) {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(world());
    if (!physics) return Probe::Nothing;
    const eng::Vec3 p = transform().position();
    // The result list is a member reused by every probe, so its contents are good only until the
    // next one.
    physics->overlapCircleAll({p.x + offset.x, p.y + offset.y}, kProbeRadius, mask, live_.scratch);
    const std::vector<eng::Collider*>& found = live_.scratch;
    if (found.empty()) return Probe::Nothing;
    // A single trigger is neither ground nor an obstacle, and callers leave their flag as it was.
    if (found.size() == 1 && found[0]->isTrigger()) return Probe::LoneTrigger;
    return Probe::Solid;
}

void Enemy::smartProbes() {
    // Ground first, so a jump over an obstacle uses this frame's ground state.
    switch (probe({0, -kProbeReach}, Layer_CheckGround)) {
    case Probe::Nothing: Grounded = false; break;
    case Probe::LoneTrigger: break;
    case Probe::Solid: {
        // Rising off the ground the feet may still brush it: keep what was there.
        eng::Body* body = Rig2D.get();
        // An enemy without a body has no upward speed to check and counts as grounded at once.
        if (!body || body->velocity().y <= 0) Grounded = true;
        break;
    }
    }
    auto side = [&](float dx, bool& detected) {
        switch (probe({dx, 0}, Layer_CheckJump)) {
        case Probe::Nothing: detected = false; break;
        case Probe::LoneTrigger: break;
        case Probe::Solid:
            detected = true;
            // Jump does nothing unless Grounded is set. If both sides find an obstacle in one
            // frame, the second call sets the same velocity again and adds no height.
            Jump();
            break;
        }
    };
    side(-kProbeReach, DetectedGroundLeft);
    side(kProbeReach, DetectedGroundRight);
}
