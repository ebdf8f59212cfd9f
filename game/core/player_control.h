#pragma once
// The player character. It runs by moving its own node a fixed distance per
// frame, while its body only falls, jumps and is pushed; five circle probes
// (two walls, three feet) and a head ray sense the level. It reacts to what it
// touches by tag (traps, clouds, coins, flags, platforms, pipes) and carries
// the operations through which level elements and enemies act on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"

class PipeControl;
class MovementPlatform;

class PlayerControl : public eng::Component {
    TRAPLINE_COMPONENT(PlayerControl)
public:
    using Clip = std::shared_ptr<const eng::AudioClip>;

    // --- movement state
    /// The character's animation, from its own object.
    eng::Ref<eng::SkeletonAnimation> anim;
    /// Its own body.
    eng::Ref<eng::Body> Rig;
    /// 1 normal gravity, -1 upside down.
    int CurrentGravityScale = 1;
    /// A move button is held (after the control swap).
    bool MoveRight = false;
    bool MoveLeft = false;
    /// Set by a push; cleared once the body is nearly still.
    bool Pushed = false;
    /// Set by a push to the left and by the death box; never cleared: the move buttons stop working.
    bool Pushleft = false;
    // Animation names.
    std::string idle = "Idle 1";
    std::string jump = "Jump";
    std::string jump2 = "Jump2";
    std::string run = "Run";
    /// Tag of a boss health segment.
    std::string healthNote = "HealthNote";
    /// Copies of GameValue, taken before the first frame (units/s). Bouncy is
    /// also the template's own spawn hop, used before the copy is taken.
    float JumpHeight = 0;
    float Bouncy = 0;
    float Speed = 0;
    /// 1 normal controls, -1 left and right swapped.
    int FlipCheck = 1;
    /// The death image, a child of the template (inactive until the death).
    eng::Ref<eng::GameObject> ImageDie;
    eng::Ref<eng::AudioSource> _audio;
    Clip AudioJump;
    Clip AudioBoxHit;
    Clip Audiofootstep1;
    Clip Audiofootstep2;
    Clip AudioBreakBrick;
    Clip FlagArchive;
    Clip AudioTraphit;
    /// The body's vertical velocity, copied every frame (units/s).
    float Velocity = 0;
    int HP = 1;
    // Animation event names.
    std::string Endground = "End_grounded";
    std::string EndJump = "End_jump";
    std::string Endidle = "End_idle";
    std::string footstep1 = "footstep1";
    std::string footstep2 = "footstep2";
    /// Length of the head ray (units).
    float radius = 0.2f;
    /// Layers that count as ground, walls and blocks for every probe.
    eng::LayerMask Layer_target;
    /// A solid wall touches that side.
    bool DetectedGroundLeft = false;
    bool DetectedGroundRight = false;
    /// The pipe last stood on; never cleared.
    eng::Ref<PipeControl> CurrentPipe;
    // What each probe found last frame.
    std::vector<eng::Ref<eng::Collider>> colliderleft;
    std::vector<eng::Ref<eng::Collider>> colliderRight;
    std::vector<eng::Ref<eng::Collider>> GroundCheck;
    std::vector<eng::Ref<eng::Collider>> GroundCheckLeft;
    std::vector<eng::Ref<eng::Collider>> GroundCheckRight;
    /// Radius of the foot probes (units): 0.05, or 0.2 on platforms that ask for it.
    float SizeCheckGround = 0.05f;
    /// Horizontal step of the current frame (units).
    float x = 0;
    bool Gianted = false;
    /// The shooting routine.
    eng::RoutineId Coro = 0;
    /// Bullet template of the gun.
    std::shared_ptr<eng::Prefab> bullet;
    /// Shots fired.
    int SLDandaban = 0;
    /// Centre, right-hand and left-hand foot probes report ground.
    bool grounded = false;
    bool groundleft = false;
    bool groundright = false;
    // Tags the contact rules test.
    std::string Boxdie = "Boxdie";
    std::string Finish = "Finish";
    std::string Trap = "Trap";
    std::string FlagFinish = "FlagFinish";
    std::string MovementPlatform = "MovementPlatform";
    std::string Coin = "Coin";
    std::string CoinImmotal = "CoinImmotal";
    std::string Cloud = "Cloud";
    /// Airborne after a jump or bounce, until the landing test clears it.
    bool jumping = false;

    // --- movement
    /// Runs one frame's step: 1 right, -1 left.
    void Move(int Dir);
    void Jump();
    /// Acts on the pipe last stood on.
    void Down();
    /// A forced jump of Bouncy.
    void Bounce();
    /// Gravity: 1 normal, -1 upside down (the character is drawn upside down too).
    void Opposite(int i);
    void Idle();
    void randomIdle();
    /// Plays `Clip` on the own source unless sound effects are off.
    void PlaySound(Clip Clip);
    void EventControl(eng::SkeletonAnimation& state, const eng::AnimationEvent& e);
    /// Shows or hides GameplayControl.BtnDown.
    void ShowBtnDown(bool check);
    /// Head ray: reveals special grounds met while jumping up.
    void CheckCollisionGround();
    /// Wall and foot probes, landing.
    void CheckColliderLeftright();

    // --- outcome and powers
    /// Ends the attempt as a death (once).
    void Lose();
    /// Ends the attempt as a win (once); freezes time.
    void Win();
    /// Impulse Dir * PushForce; a push of exactly x = -1 takes the move buttons away.
    void Push(eng::Vec3 Dir, float PushForce);
    void Giant();
    void Growth(float Scale);
    void PlayerInvisible();
    /// Hit points += index; 0 or less loses, 2 or more shows the bigger character.
    void ReduceHP(int index);
    /// (Re)starts automatic fire, one shot every 0.5 s.
    void Bansung();
    eng::Routine delayDie();
    eng::Routine Delaybansung();

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactPersist(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerPersist(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;

private:
    void readKeys();
    /// Lose to a trap: one that passed for ground shows itself.
    void loseTo(eng::GameObject* trap);
    void rideStep(::MovementPlatform& p);
    void rideEnd(::MovementPlatform& p);
    /// One circle overlap against Layer_target into `out`.
    void probe(eng::Vec2 centre, float r, std::vector<eng::Ref<eng::Collider>>& out);
    bool footRule(const std::vector<eng::Ref<eng::Collider>>& found, bool previous, float vy) const;
    static bool wallRule(const std::vector<eng::Ref<eng::Collider>>& found);

    // Per-instance plumbing; a copy (instantiation) starts without it.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        int eventHandler = 0;
        std::vector<eng::Collider*> scratch;
        /// The body's authored gravity scale, whose sign Opposite sets.
        float gravityMagnitude = 1;
        /// Lose took this character: its hidden run animation makes no footsteps.
        bool lost = false;
    } live_;
};
