/*
 * Runs the player character from input to outcome. Each update turns keys and move flags into
 * steps and jumps, and each lateUpdate probes for walls and ground, setting the flags that the
 * next frame's Move and Jump rely on. Contact and trigger callbacks recognise objects by tag and
 * lead to death, victory, coins, boss damage or a platform ride. Lose and Win both clear
 * GameplayControl's _isStart, which closes the attempt to any later outcome, and pass the result
 * to the UI.
 */
#include "game/core/player_control.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/game_value.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/elements/movement_platform.h"
#include "game/elements/pipe_control.h"
#include "game/elements/special_ground.h"
#include "game/elements/trap_reveal.h"
#include "game/enemies/enemy.h"
#include "game/progress/game_pref.h"
#include "game/shell/sound.h"

TRAPLINE_REGISTER(PlayerControl) {
    t.field("CurrentGravityScale", &PlayerControl::CurrentGravityScale);
    t.field("idle", &PlayerControl::idle);
    t.field("jump", &PlayerControl::jump);
    t.field("jump2", &PlayerControl::jump2);
    t.field("run", &PlayerControl::run);
    t.field("healthNote", &PlayerControl::healthNote);
    t.field("JumpHeight", &PlayerControl::JumpHeight);  /// units/s; replaced by GameValue's
    t.field("Bouncy", &PlayerControl::Bouncy);          /// units/s; the spawn hop, then GameValue's
    t.field("Speed", &PlayerControl::Speed);            /// units/s; replaced by GameValue's
    t.field("FlipCheck", &PlayerControl::FlipCheck);
    t.field("ImageDie", &PlayerControl::ImageDie);
    t.field("AudioJump", &PlayerControl::AudioJump);
    t.field("AudioBoxHit", &PlayerControl::AudioBoxHit);
    t.field("Audiofootstep1", &PlayerControl::Audiofootstep1);
    t.field("Audiofootstep2", &PlayerControl::Audiofootstep2);
    t.field("AudioBreakBrick", &PlayerControl::AudioBreakBrick);
    t.field("FlagArchive", &PlayerControl::FlagArchive);
    t.field("AudioTraphit", &PlayerControl::AudioTraphit);
    t.field("HP", &PlayerControl::HP);
    t.field("Endground", &PlayerControl::Endground);
    t.field("EndJump", &PlayerControl::EndJump);
    t.field("Endidle", &PlayerControl::Endidle);
    t.field("footstep1", &PlayerControl::footstep1);
    t.field("footstep2", &PlayerControl::footstep2);
    // Length of the head ray in CheckCollisionGround, not the radius of a circle; the foot circles
    // use SizeCheckGround.
    t.field("radius", &PlayerControl::radius);  /// units, 0.2
    // One layer mask for the head ray and all wall and foot probes: a collider outside it is
    // neither wall nor ground.
    t.field("Layer_target", &PlayerControl::Layer_target);
    // The template's value is overwritten in start, then switched between the two foot sizes by
    // platform rides.
    t.field("SizeCheckGround", &PlayerControl::SizeCheckGround);  /// units, 0.05
    t.field("bullet", &PlayerControl::bullet);
    t.field("Boxdie", &PlayerControl::Boxdie);
    t.field("Finish", &PlayerControl::Finish);
    t.field("Trap", &PlayerControl::Trap);
    t.field("FlagFinish", &PlayerControl::FlagFinish);
    t.field("MovementPlatform", &PlayerControl::MovementPlatform);
    t.field("Coin", &PlayerControl::Coin);
    t.field("CoinImmotal", &PlayerControl::CoinImmotal);
    t.field("Cloud", &PlayerControl::Cloud);
    t.method("Jump", &PlayerControl::Jump);
    t.method("Down", &PlayerControl::Down);
    t.method("Bounce", &PlayerControl::Bounce);
    t.method("Opposite", &PlayerControl::Opposite);
    t.method("Idle", &PlayerControl::Idle);
    t.method("randomIdle", &PlayerControl::randomIdle);
    t.method("ShowBtnDown", &PlayerControl::ShowBtnDown);
    t.method("Lose", &PlayerControl::Lose);
    t.method("Win", &PlayerControl::Win);
    t.method("Giant", &PlayerControl::Giant);
    t.method("Growth", &PlayerControl::Growth);
    t.method("PlayerInvisible", &PlayerControl::PlayerInvisible);
    t.method("ReduceHP", &PlayerControl::ReduceHP);
    t.method("Bansung", &PlayerControl::Bansung);
}

namespace {

// The probes' geometry, in world units from the player's origin at its feet
// (the character is about 0.75 tall at its template scale of 0.5).
constexpr float kWallProbeX = 0.2f;
// Multiplied by the gravity direction, so for an upside-down player the wall probes sit 0.4 below
// the origin.
constexpr float kWallProbeY = 0.4f;
constexpr float kWallProbeRadius = 0.05f;
// With the normal radius of 0.05 a side foot covers 0.10 to 0.20 from the centre, so a player
// hanging partly over an edge can still count as grounded.
constexpr float kSideFootX = 0.15f;
constexpr float kHeadRayY = 0.5f;
// Runs 1.4 times as fast in the air, so jumps carry over gaps.
constexpr float kAirSpeedFactor = 1.4f;
// Below this speed (units/s) a pushed player counts as settled.
constexpr float kPushSettledSpeed = 0.1f;
// Template scale of the character; the sign of y is the gravity.
constexpr float kBaseScale = 0.5f;
// The death image jumps up at this speed (units/s) and falls out of the picture.
constexpr float kDeathImageJump = 9.0f;
// Leaves the death image one second on screen before the UI is told about the loss.
constexpr float kDieDelay = 1.0f;
// The gun: one shot every half second, each bullet lives half a second.
constexpr float kShotInterval = 0.5f;
constexpr float kBulletLife = 0.5f;
constexpr float kBulletImpulse = 10.0f;
constexpr float kBulletHeight = 0.5f;
// Scale of the character with extra lives.
constexpr float kBigScale = 1.0f;
constexpr float kGiantScale = 3.0f;
constexpr float kGiantMass = 10.0f;
constexpr float kTimeScaleSlowMotion = 0.25f;
// Four times the normal foot radius, so on platforms that ask for it ground up to 0.2 away still
// counts.
constexpr float kRideSizeCheckGround = 0.2f;
constexpr float kFootSizeCheckGround = 0.05f;

const char* const kIdle1 = "Idle 1";
const char* const kIdle2 = "Idle 2";
const char* const kPipeTag = "Pipe";
const char* const kSpringCloudTag = "SpringCloud";
const char* const kCloudDeadly = "May_matbua";
const char* const kCloudSpring = "May_Beploxo2";
const char* const kCloudSpringAfter = "May_Huytsao";
constexpr float kCloudSpringAfterDelay = 0.233f;

// An empty word is found in every string, so the tag fields compared this way have to be filled
// in.
bool contains(const std::string& s, const std::string& word) { return s.find(word) != std::string::npos; }

GameplayControl* gameplay() { return GameplayControl::_instance.get(); }

Map* currentMap() {
    GameplayControl* g = gameplay();
    return g ? g->CurrentMap.get() : nullptr;
}

// Without a running GameplayControl (a level tried on its own) the attempt counts as live.
bool attemptLive() {
    GameplayControl* g = gameplay();
    return !g || g->_isStart;
}

// False when there is no level, so a player without a Map is bound by none of the win rules.
bool underRule(TypeMap rule) {
    Map* m = currentMap();
    return m && m->Type == rule;
}

// The object's own skeleton takes precedence over one on a child. A null object is accepted, as a
// contact may have no other object left.
eng::SkeletonAnimation* skeletonOf(eng::GameObject* o) {
    if (!o) return nullptr;
    if (auto* s = o->getComponent<eng::SkeletonAnimation>()) return s;
    return o->getComponentInChildren<eng::SkeletonAnimation>();
}

}  // namespace

// ---------------------------------------------------------------- set-up

void PlayerControl::start() {
    Control::CurrentPlayer = this;
    // Opposite below writes to the body and starts an animation, so both lookups and the gravity
    // magnitude have to come before it.
    Rig = getComponent<eng::Body>();
    anim = getComponent<eng::SkeletonAnimation>();
    if (!Rig) eng::log::error("PlayerControl: '" + gameObject().name + "' has no Body");
    // The template sets how strongly gravity pulls the player; Opposite only turns it round.
    if (Rig) live_.gravityMagnitude = std::fabs(Rig->gravityScale());
    // Gravity starts normal, with a hop of the template's own Bouncy.
    Opposite(1);
    GameValue defaults;
    const GameValue& values = GameValue::_instance ? *GameValue::_instance : defaults;
    // These follow the opening hop on purpose of order: set earlier, they would replace the
    // template's Bouncy that the hop uses.
    JumpHeight = values.JumpHeight;
    Bouncy = values.BouncyPlayer;
    Speed = values.SpeedPlayer;
    if (auto* a = anim.get()) {
        // The handler captures this, so onDestroy has to remove it before the skeleton can call
        // into a destroyed player.
        live_.eventHandler = a->addEventHandler(
            [this](eng::SkeletonAnimation& s, const eng::AnimationEvent& e) { EventControl(s, e); });
    }
    // Replaces the jump animation that the opening hop put on track 0. The jumping flag stays set
    // until the probes find ground.
    randomIdle();
    _audio = getComponent<eng::AudioSource>();
    SizeCheckGround = kFootSizeCheckGround;
}

void PlayerControl::onDestroy() {
    if (auto* a = anim.get(); a && live_.eventHandler) a->removeHandler(live_.eventHandler);
}

// ---------------------------------------------------------------- every frame

void PlayerControl::readKeys() {
    // Sideways keys go through Control, while Up and Down act on this player directly. If Right
    // and Left are pressed in the same frame only Right is reported, but both releases are.
    eng::Input* in = world().system<eng::Input>();
    if (!in) return;
    using eng::Key;
    if (in->pressed(Key::Right)) Control::pressMove(true);
    else if (in->pressed(Key::Left)) Control::pressMove(false);
    if (in->released(Key::Left)) Control::releaseMove(false);
    if (in->released(Key::Right)) Control::releaseMove(true);
    if (in->pressed(Key::Up)) Jump();
    if (in->pressed(Key::Down)) Down();
    // Developer slow motion.
    if (in->pressed(Key::Space)) world().time().setTimeScale(kTimeScaleSlowMotion);
}

void PlayerControl::update() {
    readKeys();
    // Move relies on the wall flags from the previous frame's lateUpdate. With both flags set it
    // is called with 1, so the character faces right.
    if (MoveRight) Move(1);
    else if (MoveLeft) Move(-1);
    eng::Body* body = Rig.get();
    // A push lasts until the body has almost stopped, in any direction, and not for a set time.
    if (Pushed && body && body->velocity().length() < kPushSettledSpeed) Pushed = false;
    CheckCollisionGround();
    if (body) Velocity = body->velocity().y;
}

// Probing after update means the flags describe the position after this frame's step.
void PlayerControl::lateUpdate() { CheckColliderLeftright(); }

void PlayerControl::Move(int Dir) {
    if (!attemptLive()) return;
    const float step = Speed * static_cast<float>(Dir) * time().deltaTime();
    // The step shifts the transform directly instead of giving the body a speed, so a wall ahead
    // has to cancel it here. The run animation still plays against the wall.
    if (MoveRight) x = DetectedGroundRight ? 0.0f : step;
    // With both flags set the left-hand result wins.
    if (MoveLeft) x = DetectedGroundLeft ? 0.0f : step;
    // At Speed 3 and a frame of 0.02 s the step is 0.06 units on the ground and 0.084 in the air.
    transform().translate({jumping ? x * kAirSpeedFactor : x, 0, 0});
    if (eng::SkeletonAnimation* a = anim.get()) {
        // This also aims the gun: Delaybansung reads the same value to choose the bullet's
        // direction.
        a->skeletonScaleX = static_cast<float>(Dir);
        // The check on the current animation keeps the run cycle from restarting at its first
        // frame on every call.
        if (!jumping && !contains(a->current(0), run)) a->setAnimation(0, run, true);
    }
}

void PlayerControl::Jump() {
    // Any one of the three feet is enough, so a jump from the very edge of a block works.
    if (!(grounded || groundleft || groundright)) return;
    if (eng::SkeletonAnimation* a = anim.get()) a->setAnimation(0, jump, false);
    jumping = true;
    PlaySound(AudioJump);
    // The velocity is replaced, not added to, so earlier falling or sideways speed is lost. With
    // gravity turned round the jump goes down.
    if (eng::Body* body = Rig.get()) body->setVelocity({0, JumpHeight * static_cast<float>(CurrentGravityScale)});
    // No null check is needed, since underRule is true only when a current map exists.
    if (underRule(TypeMap::DonotJump)) currentMap()->Nhayroi = true;
}

// Does nothing until CheckColliderLeftright has selected a pipe.
void PlayerControl::Down() {
    if (PipeControl* pipe = CurrentPipe.get()) pipe->CheckPipeLogic(*this);
}

// Differs from Jump in needing no ground, making no sound and leaving Nhayroi unset, so a bounce
// does not count as a jump under DonotJump.
void PlayerControl::Bounce() {
    if (eng::SkeletonAnimation* a = anim.get()) a->setAnimation(0, jump, false);
    jumping = true;
    if (eng::Body* body = Rig.get()) body->setVelocity({0, Bouncy * static_cast<float>(CurrentGravityScale)});
}

// Takes 1 for normal gravity and -1 for reversed. With a magnitude of 2, -1 gives a gravity scale
// of -2 and a y scale of -0.5, and the bounce then sends the player down, away from the ceiling.
void PlayerControl::Opposite(int i) {
    const eng::Vec3 s = transform().localScale();
    transform().setLocalScale({s.x, kBaseScale * static_cast<float>(i), 1});
    if (eng::Body* body = Rig.get()) body->setGravityScale(live_.gravityMagnitude * static_cast<float>(i));
    // Has to be set before Bounce, which takes its direction from it.
    CurrentGravityScale = i;
    Bounce();
}

// ---------------------------------------------------------------- animation and sound

void PlayerControl::randomIdle() {
    // Draws up to 2 give the first idle, 3 and 4 the second, and higher ones the idle field. The
    // clip plays once; the Endidle event brings on the next draw.
    const int r = world().random().range(0, 10);
    const std::string name = r <= 2 ? kIdle1 : r <= 4 ? kIdle2 : idle;
    if (eng::SkeletonAnimation* a = anim.get()) a->setAnimation(0, name, false);
}

void PlayerControl::Idle() {
    eng::SkeletonAnimation* a = anim.get();
    // An "Idle 1" that is already playing is left to finish rather than being replaced.
    if (a && !contains(a->current(0), kIdle1)) randomIdle();
}

void PlayerControl::EventControl(eng::SkeletonAnimation&, const eng::AnimationEvent& e) {
    if (e.name == Endground) {
        Idle();
    } else if (e.name == EndJump) {
        if (eng::SkeletonAnimation* a = anim.get()) a->setAnimation(0, jump2, false);
    } else if (e.name == Endidle) {
        randomIdle();  // idles chain one after another
    } else if (e.name == footstep1 || e.name == footstep2) {
        // A dead character is not heard running behind the lose jingle; a merely invisible one is.
        if (!live_.lost) PlaySound(e.name == footstep1 ? Audiofootstep1 : Audiofootstep2);
    }
}

void PlayerControl::PlaySound(Clip Clip) {
    // A stored value of 1 means sound is off.
    if (GamePref::SoundCheck() == 1) return;
    eng::AudioSource* source = _audio.get();
    if (!source || !Clip) return;
    // There is one audio source for all of the player's sounds, so a new clip takes the place of
    // the one before it.
    source->setClip(std::move(Clip));
    source->play();
}

void PlayerControl::ShowBtnDown(bool check) {
    GameplayControl* g = gameplay();
    if (g && g->BtnDown) g->BtnDown->setActive(check);
}

// ---------------------------------------------------------------- probes

void PlayerControl::probe(eng::Vec2 centre, float r, std::vector<eng::Ref<eng::Collider>>& out) {
    // Cleared before the physics lookup, so without a physics world every probe reads as empty and
    // old colliders do not linger.
    out.clear();
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(world());
    if (!physics) return;
    physics->overlapCircleAll(centre, r, Layer_target, live_.scratch);
    // The shared scratch list is refilled by the next probe, so the results are copied out as
    // references.
    for (eng::Collider* c : live_.scratch) out.emplace_back(c);
}

bool PlayerControl::wallRule(const std::vector<eng::Ref<eng::Collider>>& found) {
    // The overlap lists colliders in creation order; the last one decides.
    if (found.empty()) return false;
    eng::Collider* last = found.back().get();
    // A trigger in last place means no wall, even with a solid collider before it in the list.
    return last && !last->isTrigger();
}

bool PlayerControl::footRule(const std::vector<eng::Ref<eng::Collider>>& found, bool previous, float vy) const {
    // An empty probe clears the flag at any speed; the previous value is carried on only while the
    // feet still touch something.
    if (found.empty()) return false;
    if (found.size() == 1 && found[0]->isTrigger()) return false;
    // On the way up the feet may still brush the ground they left: keep the flag.
    return vy <= 0 ? true : previous;
}

void PlayerControl::CheckCollisionGround() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(world());
    eng::Body* body = Rig.get();
    if (!physics || !body) return;
    const eng::Vec3 p = transform().position();
    // The ray starts 0.5 above the origin. With normal gravity and radius 0.2, a player at y 2
    // tests from 2.5 to 2.7.
    auto hit = physics->rayCast({p.x, p.y + kHeadRayY}, {0, static_cast<float>(CurrentGravityScale)}, radius,
                                Layer_target);
    // Blocks react just to a jump that is still moving upward, so walking or falling past one does
    // nothing.
    if (!hit || !jumping || body->velocity().y <= 0) return;
    if (SpecialGround* block = hit->collider->gameObject().getComponent<SpecialGround>()) block->CheckCollision();
}

void PlayerControl::CheckColliderLeftright() {
    const eng::Vec3 p = transform().position();
    const float g = static_cast<float>(CurrentGravityScale);
    eng::Body* body = Rig.get();
    // Without a body the speed counts as 0, which footRule treats as standing.
    const float vy = body ? body->velocity().y : 0.0f;

    probe({p.x - kWallProbeX, p.y + kWallProbeY * g}, kWallProbeRadius, colliderleft);
    DetectedGroundLeft = wallRule(colliderleft);
    probe({p.x + kWallProbeX, p.y + kWallProbeY * g}, kWallProbeRadius, colliderRight);
    DetectedGroundRight = wallRule(colliderRight);

    probe({p.x, p.y}, SizeCheckGround, GroundCheck);
    grounded = footRule(GroundCheck, grounded, vy);
    // groundleft is probed at x + 0.15 and groundright at x - 0.15. Jump and the landing test
    // below ask only whether one of the feet is down.
    probe({p.x + kSideFootX, p.y}, SizeCheckGround, GroundCheckLeft);
    groundleft = footRule(GroundCheckLeft, groundleft, vy);
    probe({p.x - kSideFootX, p.y}, SizeCheckGround, GroundCheckRight);
    groundright = footRule(GroundCheckRight, groundright, vy);

    // Standing on exactly one solid pipe selects it, whatever the vertical speed.
    if (GroundCheck.size() == 1 && !GroundCheck[0]->isTrigger()) {
        eng::GameObject& o = GroundCheck[0]->gameObject();
        if (o.compareTag(kPipeTag)) {
            ShowBtnDown(true);
            CurrentPipe = o.getComponent<PipeControl>();
        }
    }

    // The product is positive while moving away from the ground. Just after a jump at speed 8 the
    // feet may still be flagged, but 8 * 1 > 0 keeps the jump going; falling at -3, or at 3 with
    // gravity reversed, gives -3 and lands.
    if (jumping && (grounded || groundleft || groundright) && vy * g <= 0) {
        jumping = false;
        Idle();
    }
}

// ---------------------------------------------------------------- outcome

void PlayerControl::Lose() {
    if (!attemptLive()) return;  // an attempt dies once
    if (underRule(TypeMap::DonotJump)) {
        // The countdown still decides; only the panel says the player died.
        GameUI* ui = GameUI::_instance.get();
        if (ui && ui->PanelLose) ui->SetActivePanel(ui->PanelLose->name);
        return;
    }
    // The x in the level's frame, also while riding a platform (then the local x is the platform's).
    if (Map* m = currentMap()) m->CheckSafePos(m->transform().inverseTransformPoint(transform().position()).x);
    // From here on attemptLive is false, which stops movement, further deaths and a late win. The
    // revive point is worked out before this.
    if (GameplayControl* g = gameplay()) g->_isStart = false;
    live_.lost = true;
    if (eng::SkeletonAnimation* a = anim.get()) a->visible = false;
    if (eng::GameObject* image = ImageDie.get()) {
        image->setActive(true);
        if (auto* b = image->getComponent<eng::Body>()) b->setVelocity({0, kDeathImageJump});
    }
    startRoutine(delayDie());
}

void PlayerControl::loseTo(eng::GameObject* trap) {
    // Read before Lose, because Lose itself clears the flag. A second trap touched after death is
    // therefore not revealed.
    const bool live = attemptLive();
    Lose();
    // A trap that passed for ground shows what it was when it kills.
    if (live) TrapReveal::RevealOn(trap);
}

eng::Routine PlayerControl::delayDie() {
    co_await eng::wait(kDieDelay);
    if (GameUI* ui = GameUI::_instance.get()) ui->Lose();
}

void PlayerControl::Win() {
    GameplayControl* g = gameplay();
    // A player who has already died cannot win by touching the flag, and repeated calls after a
    // win do nothing.
    if (g && !g->_isStart) return;
    if (g) g->_isStart = false;
    world().time().setTimeScale(0);  // the level freezes
    if (GameUI* ui = GameUI::_instance.get()) ui->Win();
}

// ---------------------------------------------------------------- powers

void PlayerControl::Push(eng::Vec3 Dir, float PushForce) {
    Pushed = true;
    // An exact comparison: a slanted push such as (-0.7, 0.7) does not set Pushleft.
    if (Dir.x == -1.0f) Pushleft = true;  // a push straight left takes the controls for good
    if (eng::Body* body = Rig.get()) body->addImpulse({Dir.x * PushForce, Dir.y * PushForce});
}

void PlayerControl::Giant() {
    transform().setLocalScale({kGiantScale, kGiantScale, kGiantScale});
    if (eng::Body* body = Rig.get()) body->setMass(kGiantMass);
    // Switches onContactPersist from riding platforms to destroying whatever is touched.
    Gianted = true;
}

void PlayerControl::Growth(float Scale) { transform().setLocalScale({Scale, Scale, Scale}); }

void PlayerControl::PlayerInvisible() {
    if (eng::SkeletonAnimation* a = anim.get()) a->visible = false;
}

// The argument is added, so -1 takes a life and +1 gives one. From HP 2, -1 leaves 1 and shrinks
// the character to 0.5; from HP 1, +1 makes it 1.0, and -1 loses the attempt.
void PlayerControl::ReduceHP(int index) {
    HP += index;
    if (HP <= 0) {
        Lose();
        return;
    }
    const float s = HP == 1 ? kBaseScale : kBigScale;
    // The sign of y keeps an upside-down character upside down.
    transform().setLocalScale({s, s * static_cast<float>(CurrentGravityScale), 0});
}

void PlayerControl::Bansung() {
    // Stopping the running chain first keeps two guns from firing at once. The new chain begins
    // with a full half-second wait.
    if (Coro) stopRoutine(Coro);
    Coro = startRoutine(Delaybansung());
}

eng::Routine PlayerControl::Delaybansung() {
    // One routine stands for the chain of shots: each pass is the next shot.
    for (;;) {
        co_await eng::wait(kShotInterval);
        const eng::Vec3 p = transform().position();
        // The exact comparison works because Move stores exactly 1 or -1. Without a skeleton the
        // shot goes right.
        const bool right = !anim || anim->skeletonScaleX == 1.0f;
        if (bullet) {
            eng::GameObject* b = world().instantiate(*bullet, {p.x, p.y + kBulletHeight, p.z}, 0.0f, nullptr);
            b->transform().setLocalScale({right ? 1.0f : -1.0f, 1, 1});
            if (auto* rb = b->getComponent<eng::Body>()) rb->addImpulse({right ? kBulletImpulse : -kBulletImpulse, 0});
            world().destroy(b, kBulletLife);
        }
        Map* m = currentMap();
        if (m && m->LimitedBullet) {
            SLDandaban += 1;
            // Tested after the shot has been counted: with MaxBullet 3, the third shot brings the
            // count to 3 and ends the chain. The count is not reset when Bansung starts a new
            // chain.
            if (SLDandaban >= m->MaxBullet || !attemptLive()) break;
        } else if (!attemptLive()) {
            break;
        }
    }
    // Zero means no chain is running, so the next Bansung has nothing to stop.
    Coro = 0;
}

// ---------------------------------------------------------------- contacts

void PlayerControl::onContactBegin(const eng::Contact& c) {
    const std::string& tag = c.otherTag();
    // Boxdie and Trap match as part of a tag and are tested first; the tags below them have to
    // match exactly.
    if (contains(tag, Boxdie)) {
        Lose();
    } else if (contains(tag, Trap)) {
        PlaySound(AudioTraphit);
        loseTo(c.other);
    } else if (tag == Cloud) {
        if (auto* s = skeletonOf(c.other)) s->setAnimation(0, kCloudDeadly, true);
        Lose();
    } else if (tag == kSpringCloudTag) {
        eng::SkeletonAnimation* s = skeletonOf(c.other);
        // Touching the cloud again while its spring animation plays does not restart it. The
        // follow-up animation is queued behind it and loops.
        if (s && s->current(0) != kCloudSpring) {
            s->setAnimation(0, kCloudSpring, false);
            s->addAnimation(0, kCloudSpringAfter, true, kCloudSpringAfterDelay);
        }
    } else if (tag == healthNote) {
        // Boss levels hold one boss: the first enemy found is it.
        if (Enemy* boss = world().findFirst<Enemy>()) boss->HP -= 1;
        // The boss enemy and the map keep separate health counts, so both are lowered here. The
        // map call leaves the segment itself in place, hence the destroy below.
        if (Map* m = currentMap()) m->ReduceHealthBossWhenHuc();
        if (c.other) world().destroy(c.other);
    }
}

void PlayerControl::onContactPersist(const eng::Contact& c) {
    if (Gianted) {
        // The giant crushes whatever it stays in contact with, ground included;
        // it steps off a platform it rides first, or it would go with it.
        if (!c.other) return;
        if (transform().isChildOf(c.other->transform())) {
            if (Map* m = currentMap()) transform().setParent(&m->transform(), true);
        }
        world().destroy(c.other);
        // Returning here keeps the ride code away from a platform that has just been destroyed.
        return;
    }
    // Inside this class the plain name MovementPlatform is the tag field; the leading :: selects
    // the platform's component type.
    if (c.otherTag() == MovementPlatform && c.other) {
        if (auto* p = c.other->getComponent<::MovementPlatform>()) rideStep(*p);
    }
}

void PlayerControl::onContactEnd(const eng::Contact& c) {
    const std::string& tag = c.otherTag();
    if (tag == MovementPlatform) {
        if (::MovementPlatform* p = c.other ? c.other->getComponent<::MovementPlatform>() : nullptr) {
            rideEnd(*p);
        } else {
            // The platform is gone; the player is back on the level all the same.
            if (Map* m = currentMap()) transform().setParent(&m->transform(), true);
            SizeCheckGround = kFootSizeCheckGround;
        }
    } else if (contains(tag, kPipeTag)) {
        ShowBtnDown(false);
    }
}

// Runs for as long as the contact lasts, so spawning, showing the sprite and parenting each check
// first whether they are already done.
void PlayerControl::rideStep(::MovementPlatform& p) {
    if (p.delay1TiroimoiMove) p.startRoutine(p.delay1tiroimoimove());
    else p.Move = true;
    if (!p.Spawned) p.SpawnEnemy();
    if (auto* r = p.getComponent<eng::SpriteRenderer>(); r && !r->enabled()) r->setEnabled(true);
    // As a child of the platform the player is carried along with it.
    if (!p.NonSetparent && transform().parent() != &p.transform()) transform().setParent(&p.transform(), true);
    if (p.ChangeSizeCheckGround) SizeCheckGround = kRideSizeCheckGround;
}

void PlayerControl::rideEnd(::MovementPlatform& p) {
    // Clouds, and platforms that do not take the player as a child, keep moving after the player
    // leaves; others stop.
    if (!p._isCloud && !p.NonSetparent) p.Move = false;
    if (Map* m = currentMap()) transform().setParent(&m->transform(), true);
    SizeCheckGround = kFootSizeCheckGround;
}

void PlayerControl::onTriggerBegin(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    const std::string& tag = o.tag;
    if (contains(tag, Trap)) {
        PlaySound(AudioTraphit);
        loseTo(&o);
    } else if (tag == Coin || tag == CoinImmotal) {
        if (o.destroying()) return;  // already picked up this frame
        // The map counts the coin only under TakeCointoWin, while the sound and the removal happen
        // under every rule. A CoinImmotal stays and counts again each time it is entered.
        if (Map* m = currentMap()) m->CheckType();
        if (Sound* s = Sound::_instance.get()) s->PlaySoundTakeCoin();
        if (tag == Coin) world().destroy(&o);
        // A coin that stays gives a visible beat each time it counts.
        else if (underRule(TypeMap::TakeCointoWin))
            if (auto* pulse = o.getComponent<eng::TweenScale>()) {
                pulse->resetToBeginning();
                pulse->playForward();
            }
    }
}

void PlayerControl::onTriggerPersist(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == Finish) {
        ShowBtnDown(true);
    } else if (tag == FlagFinish) {
        PlaySound(FlagArchive);
        // Repeated calls while the player stays in the trigger are harmless to the result, since
        // Win acts only on a live attempt.
        Win();
    }
}

void PlayerControl::onTriggerEnd(eng::Collider& other) {
    // "Contains": leaving the flag's own trigger hides the button too.
    if (contains(other.gameObject().tag, Finish)) ShowBtnDown(false);
}
