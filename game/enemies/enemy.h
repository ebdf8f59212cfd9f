#pragma once
// An enemy of a level, and the bosses. It walks by moving its own node at a
// steady speed (its body only falls and jumps), turns at posts tagged "Flip"
// and at pipes, and settles every contact through the ordered rules of
// enemy_contacts.cpp; what differs between the ten kinds is one row of the
// kind table (enemy_kinds.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"

namespace eng {
struct Contact;
}
class PlayerControl;

/// The enemy's kind; the numbers are stored in level data.
enum class EnemyType {
    Basic = 1,
    Immortal = 2,
    Fly = 3,
    MushRoom = 4,
    Boss = 5,
    SuperBoss = 6,
    SmartEnemy = 7,
    Quaigiap = 8,
    QuaigiapTrap = 9,
    GiantFly = 10,
};

class Enemy : public eng::Component {
    TRAPLINE_COMPONENT(Enemy)
public:
    EnemyType Types = EnemyType::Basic;
    /// Start walking left (set by the level or by a releaser before the first frame).
    bool LeftMoveStart = false;
    /// Stomped: no longer moves or reacts.
    bool isDie = false;
    // Tags the contact rules test.
    std::string Player = "Player";
    std::string FlipGround = "Flip";
    std::string Pipe = "Pipe";
    std::string DestroyGround = "DestroyGround";
    /// Walking direction: 1 right, -1 left.
    int Dir = 0;
    /// Walking speed, units/s.
    float Speed = 0;
    /// Give an upward push of Force before the first frame (releasers set it).
    bool JumpStartEnemy = false;
    /// A SmartEnemy jumps when the player jumps hard.
    bool JumpWithPlayer = false;
    /// Size of the starting push, N·s.
    float Force = 0;
    /// When above 0, this enemy's walking speed (units/s); else GameValue.SpeedEnemy.
    float speedEnemy = 0;
    /// Size of the x scale; the sign comes from the direction. 3 after Giant.
    float OriginalSizeX = 0;
    /// Hit points: the level's HPBoss at the start; lowered by bullets and rammed health notes.
    int HP = 0;
    /// The enemy's body (its own when the data leaves it empty).
    eng::Ref<eng::Body> Rig2D;
    /// Upward speed of a jump, units/s.
    float jumpHeight = 0;
    // What the smart enemy's probes found last frame.
    bool Grounded = false;
    bool DetectedGroundLeft = false;
    bool DetectedGroundRight = false;
    /// Layers of obstacles the smart enemy jumps over.
    eng::LayerMask Layer_CheckJump;
    /// Layers that count as ground for the smart enemy.
    eng::LayerMask Layer_CheckGround;
    /// Stands still until something starts it (a StartEnemy trigger).
    bool conQuaidungyen = false;
    /// A shell enemy has been stomped at least once (it is in its shell).
    bool Defense = false;
    /// Times a shell enemy has been stomped.
    int JumpCount = 0;
    bool Gianted = false;
    /// Look only: an effect left where a stomped enemy was (lives 0.5 s).
    std::shared_ptr<eng::Prefab> EfxDie;

    /// Jumps at jumpHeight when Grounded.
    void Jump();
    /// Grows to scale 3 and mass 10 for good (the giant item).
    void Giant();
    /// Faces and walks `dir` (1 right, -1 left): the art faces left at positive x scale.
    void Flip(int dir);
    /// A smart enemy shows up: object active, renderer and this component enabled.
    void DelayAppear();
    /// The enemy touched at this world point, in its own units (scale taken out).
    float contactHeight(eng::Vec2 worldPoint) const;

    void onCreate() override;
    void start() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onTriggerBegin(eng::Collider& other) override;

    // --- pieces of the contact rules (enemy_contacts.cpp), used by the kind table
    /// The player of the level (Control.CurrentPlayer), or null.
    static PlayerControl* currentPlayer();
    /// Enemy-hit sound through the Sound singleton.
    static void playHitSound();
    /// Speed 8 on the layer "Default", facing `dir`: a shell sliding off.
    void slide(int dir);

private:
    enum class Probe { Nothing, LoneTrigger, Solid };
    void smartProbes();
    /// One circle overlap at the enemy's position plus `offset` (world units).
    Probe probe(eng::Vec2 offset, eng::LayerMask mask);
    void showHurt();

    // Per-instance plumbing; a copy (instantiation) starts without it.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        std::vector<eng::Collider*> scratch;
        int shownHP = 0;
        bool started = false;
    } live_;
};
