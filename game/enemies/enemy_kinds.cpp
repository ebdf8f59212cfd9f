#include "game/enemies/enemy_kinds.h"

#include <iterator>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider.h"
#include "game/core/gameplay_control.h"
#include "game/core/player_control.h"

namespace enemy_kind {

namespace {

// A stomped walker is flattened to this height and gone this long after.
constexpr float kFlatScaleY = 0.05f;
constexpr float kFlatRadius = 0.05f;
constexpr float kStompedLife = 0.5f;
const char* const kShellAnimation = "quai bi dap trung";

void playerLoses() {
    if (PlayerControl* p = Enemy::currentPlayer()) p->Lose();
}

void playerBounces() {
    if (PlayerControl* p = Enemy::currentPlayer()) p->Bounce();
}

// ---------------------------------------------------------------- the body meets the player

bool kills(Enemy&, eng::GameObject&, float) {
    playerLoses();
    return false;
}

// The mushroom looks like an enemy and is harmless.
bool harmless(Enemy&, eng::GameObject&, float) { return true; }

// A walker flattens under a stomp; lower touches kill (the rules' common tail).
bool stompable(Enemy& e, eng::GameObject&, float h) {
    if (h < kStompHeight) return false;
    playerBounces();
    Enemy::playHitSound();
    e.isDie = true;
    const eng::Vec3 s = e.transform().localScale();
    e.transform().setLocalScale({s.x, kFlatScaleY, 0});
    if (auto* circle = e.getComponent<eng::CircleCollider>()) circle->setRadius(kFlatRadius);
    if (GameplayControl* g = GameplayControl::_instance.get(); g && e.EfxDie)
        g->SpawnEfx(e.EfxDie, e.transform().position(), kStompedLife);
    e.world().destroy(&e.gameObject(), kStompedLife);
    return false;
}

// Stomps put the shell to rest and send it sliding in turn; a resting shell
// touched lower down is kicked away from the player.
bool shellRules(Enemy& e, eng::GameObject& player, float h, bool trap) {
    if (h >= kShellStompHeight) {
        playerBounces();
        Enemy::playHitSound();
        e.JumpCount += 1;
        e.Defense = true;
        if (auto* s = e.getComponent<eng::SkeletonAnimation>()) s->setAnimation(0, kShellAnimation, false);
        if (e.JumpCount % 2 == 1) e.Speed = 0;
        else e.slide(1);
        return false;
    }
    if (e.Defense && e.Speed == 0) {
        e.slide(e.transform().position().x > player.transform().position().x ? 1 : -1);
    } else {
        playerLoses();
    }
    if (trap) playerLoses();
    return false;
}

bool shell(Enemy& e, eng::GameObject& player, float h) { return shellRules(e, player, h, false); }
// The spiked shell may be stomped but never touched lower down, not even to kick it.
bool spikedShell(Enemy& e, eng::GameObject& player, float h) { return shellRules(e, player, h, true); }

// ---------------------------------------------------------------- the trigger meets the player

void noOverlap(Enemy&) {}

void overlapKills(Enemy&) { playerLoses(); }

// The giant fly's aura costs one hit point (an extra life, if the player has one).
void auraTakesLife(Enemy&) {
    if (PlayerControl* p = Enemy::currentPlayer()) p->ReduceHP(-1);
}

// Turning thresholds: shells turn only at contacts above their feet, so a
// shell standing on a post does not turn; every other kind turns at any touch.
constexpr float kTurnAny = -0.2f;
constexpr float kTurnShell = 0.2f;

const Kind kKinds[] = {
    //  type                     name             turnAbove   turns  boss   shell  player       overlap
    {EnemyType::Basic,        "Basic",        kTurnAny,   true,  false, false, stompable,   noOverlap},
    {EnemyType::Immortal,     "Immortal",     kTurnAny,   true,  false, false, kills,       noOverlap},
    {EnemyType::Fly,          "Fly",          kTurnAny,   true,  false, false, kills,       overlapKills},
    {EnemyType::MushRoom,     "MushRoom",     kTurnAny,   true,  false, false, harmless,    noOverlap},
    {EnemyType::Boss,         "Boss",         kTurnAny,   true,  true,  false, kills,       noOverlap},
    {EnemyType::SuperBoss,    "SuperBoss",    kTurnAny,   false, true,  false, kills,       noOverlap},
    {EnemyType::SmartEnemy,   "SmartEnemy",   kTurnAny,   true,  false, false, kills,       noOverlap},
    {EnemyType::Quaigiap,     "Quaigiap",     kTurnShell, true,  false, true,  shell,       noOverlap},
    {EnemyType::QuaigiapTrap, "QuaigiapTrap", kTurnShell, true,  false, true,  spikedShell, noOverlap},
    {EnemyType::GiantFly,     "GiantFly",     kTurnAny,   true,  false, false, kills,       auraTakesLife},
};

// A kind number the table does not know kills on touch, like most kinds.
const Kind kUnknown = {EnemyType{0}, "unknown", kTurnAny, true, false, false, kills, noOverlap};

}  // namespace

const Kind& of(EnemyType type) {
    const int i = static_cast<int>(type) - 1;
    return i >= 0 && i < static_cast<int>(std::size(kKinds)) ? kKinds[i] : kUnknown;
}

const Kind* begin() { return std::begin(kKinds); }
const Kind* end() { return std::end(kKinds); }

}  // namespace enemy_kind
