// Releases: item boxes, coin blocks and the blocks that drop enemies. A spent
// block neither releases again nor bumps.
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/core/level_rules.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/items_control.h"
#include "game/elements/movement_platform.h"
#include "game/elements/special_ground.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_prefabs.h"
#include "game/shell/sound.h"

namespace {
// Released enemies appear this far above the block; a popped coin rises from
// this height by as much again.
constexpr float kEnemyDropHeight = 0.5f;
constexpr float kCoinPopHeight = 1.0f;
// The release routine's pace (seconds of game time).
constexpr float kReleaseInterval = 0.5f;

eng::Vec3 above(const SpecialGround& g, float d) { return g.transform().position() + eng::Vec3{0, d, 0}; }

// The caller picks the shelf field by member pointer. Without an EnemyPrefabs instance the result
// is null, which release reports just like an empty field.
std::shared_ptr<eng::Prefab> shelf(std::shared_ptr<eng::Prefab> EnemyPrefabs::*which) {
    EnemyPrefabs* prefabs = EnemyPrefabs::_instance.get();
    return prefabs ? prefabs->*which : nullptr;
}

// Returns null after logging when there is no template, so callers must test the result. The new
// object goes under the block's parent, not under the block, so it does not move with the bump.
eng::GameObject* release(SpecialGround& g, const std::shared_ptr<eng::Prefab>& what, float d, const char* role) {
    if (!what) {
        eng::log::error("SpecialGround '" + g.gameObject().name + "': EnemyPrefabs has no " + role + " to release");
        return nullptr;
    }
    return g.world().instantiate(*what, above(g, d), 0.0f, g.transform().parent());
}

void releaseEnemy(SpecialGround& g, const std::shared_ptr<eng::Prefab>& what, bool leftMoveStart) {
    eng::GameObject* o = release(g, what, kEnemyDropHeight, "enemy template");
    Enemy* e = o ? o->getComponent<Enemy>() : nullptr;
    // An object without an Enemy component stays in the level, but takes no settings.
    if (!e) return;
    e->LeftMoveStart = leftMoveStart;
    // A block speed of 0 or less leaves the template's own speed in place.
    if (g.speedEnemy > 0) e->speedEnemy = g.speedEnemy;
}
}  // namespace

// ---------------------------------------------------------------- shared steps

bool SpecialGround::useUp() {
    // Only the first call returns true. The flag serves all the kinds, whether they release an
    // item, a coin or an enemy, and the sprite changes in the same step.
    if (spawnedEnemy) return false;
    spawnedEnemy = true;
    setSprite(SpriteChange);
    return true;
}

// Null has two meanings here: the block was already spent, or the template is missing. Callers
// that must tell them apart check spawnedEnemy first, as pop does.
eng::GameObject* SpecialGround::itemPop(std::shared_ptr<eng::Prefab> EnemyPrefabs::*which, float d) {
    if (!useUp()) return nullptr;
    return release(*this, shelf(which), d, "item template");
}

// Does not look at the spent flag; the calling action decides whether a drop is still due.
void SpecialGround::enemyDrop(bool leftMoveStart) {
    releaseEnemy(*this, shelf(spawnImmotalEnemy ? &EnemyPrefabs::PrefabsEnemyImmotal : &EnemyPrefabs::PrefabsEnemybasic),
                 leftMoveStart);
}

// Has no spent guard, so blocks with several coins can call it again. For a block at y 2 the coin
// appears at 3 and rises to 4. The sound plays even when no coin could be made.
void SpecialGround::coinPop() {
    if (eng::GameObject* coin = release(*this, shelf(&EnemyPrefabs::Coin), kCoinPopHeight, "coin template")) {
        if (auto* rise = coin->getComponent<eng::TweenPosition>()) {
            // The start is read in the space the tween works in, otherwise a coin under a shifted
            // parent would jump when the tween begins.
            const eng::Vec3 at = rise->worldSpace ? coin->transform().position() : coin->transform().localPosition();
            rise->from = at;
            rise->to = at + eng::Vec3{0, kCoinPopHeight, 0};
            rise->playForward();
        }
        if (auto* fade = coin->getComponent<eng::TweenAlpha>()) fade->playForward();
    }
    if (Sound* s = Sound::_instance.get()) s->PlaySoundTakeCoin();
}

eng::Routine SpecialGround::SpawnEnemyTrap() {
    // The count goes up before the test, so the call that reaches MaxEnemytrap releases nothing:
    // with a value of 4, three enemies appear, half a second apart.
    EnemyCount += 1;
    if (EnemyCount >= MaxEnemytrap) co_return;
    // Always the basic enemy, whatever spawnImmotalEnemy says.
    releaseEnemy(*this, shelf(&EnemyPrefabs::PrefabsEnemybasic), EnemyLeftMove);
    co_await eng::wait(kReleaseInterval);
    // Each release hands over to a fresh routine, and EnemyCount on the block carries the progress
    // between them.
    startRoutine(SpawnEnemyTrap());
}

// ---------------------------------------------------------------- the kinds

namespace ground_kinds {

namespace {
// A spent box stops early (no bump); a missing template still uses it up.
bool pop(SpecialGround& g, std::shared_ptr<eng::Prefab> EnemyPrefabs::*which, float d) {
    // Tested here because itemPop's null would not show whether the block was spent or the
    // template missing, and only a spent block may skip the bump.
    if (g.spawnedEnemy) return false;
    g.itemPop(which, d);
    return true;
}
}  // namespace

bool hitInvisibleSpawnEnemy(SpecialGround& g) {
    // Marked as spent before the drop, so a further hit stops here.
    if (!g.useUp()) return false;
    g.enemyDrop(g.EnemyLeftMove);
    return true;
}

// Item boxes: each pops its item from the shelf at its own height.
bool hitItemInvisible(SpecialGround& g) { return pop(g, &EnemyPrefabs::PrefabsItemInvisible, 0.65f); }
bool hitFlip(SpecialGround& g) { return pop(g, &EnemyPrefabs::FlipItem, 0.62f); }
bool hitGiantItem(SpecialGround& g) { return pop(g, &EnemyPrefabs::GiantItem, 0.7f); }
bool hitChangeAllCoin(SpecialGround& g) { return pop(g, &EnemyPrefabs::PrefabsChangeAllToCoin, 0.75f); }
bool hitBomb(SpecialGround& g) { return pop(g, &EnemyPrefabs::ItemBomb, 0.8f); }
bool hitGiantMushRoom(SpecialGround& g) { return pop(g, &EnemyPrefabs::GiantMushRoomItem, 0.8f); }
bool hitGrowth(SpecialGround& g) { return pop(g, &EnemyPrefabs::Growth, 0.7f); }
bool hitSpawnta(SpecialGround& g) { return pop(g, &EnemyPrefabs::Ta, 0.6f); }
bool hitSpawnSung(SpecialGround& g) { return pop(g, &EnemyPrefabs::Sung, 0.65f); }

bool hitSpawnKey(SpecialGround& g) {
    if (g.spawnedEnemy) return false;
    // The key gets the block's own show scale, since the shared template cannot know it.
    if (eng::GameObject* key = g.itemPop(&EnemyPrefabs::Key, 0.65f))
        if (auto* item = key->getComponent<ItemsControl>()) item->keyShowScale = g.keyShowScale;
    return true;
}

bool hitCoin(SpecialGround& g) {
    if (!g.useUp()) return false;
    g.coinPop();
    return true;
}

bool hitCoinAndSpawnEnemy(SpecialGround& g) {
    if (g.spawnedEnemy) return false;
    // With MaxJumpCount 3 the first three hits give a coin each, the fourth spends the block and
    // starts the enemies, and from the fifth on the action returns false.
    if (g.JumpCount < g.MaxJumpCount) {
        g.JumpCount += 1;
        g.coinPop();  // the sprite stays: more is to come
    } else {
        g.useUp();
        g.startRoutine(g.SpawnEnemyTrap());
    }
    return true;
}

bool hitMultiGore(SpecialGround& g) {
    // The count before this hit selects the stage: the first shows Board, the second shows Board2
    // or pops a coin if there is none, and the third drops an enemy. Later hits release nothing.
    const int n = g.JumpCount;
    g.JumpCount += 1;
    if (n == 0) {
        if (eng::GameObject* b = g.Board.get()) b->setActive(true);
    } else if (n == 1) {
        if (eng::GameObject* b = g.Board2.get()) b->setActive(true);
        else g.coinPop();
    } else if (n == 2) {
        // A coin toss keeps or turns the authored direction.
        const bool keep = g.world().random().range(0, 2) == 1;
        g.enemyDrop(keep ? g.EnemyLeftMove : !g.EnemyLeftMove);
    }
    // Compared after the increment, so with MaxJumpCount 2 the sprite changes on the second hit,
    // while the third still drops its enemy.
    if (g.JumpCount >= g.MaxJumpCount) g.setSprite(g.SpriteChange);
    return true;  // no spent guard: every hit bumps
}

bool hitActiveMove(SpecialGround& g) {
    // The block is spent even if Board is unset or has no MovementPlatform; it then just bumps
    // this once.
    if (!g.useUp()) return false;
    eng::GameObject* b = g.Board.get();
    if (auto* platform = b ? b->getComponent<MovementPlatform>() : nullptr) platform->Move = true;
    return true;
}

bool hitSpawnMultiEnemy(SpecialGround& g) {
    if (!g.useUp()) return false;
    // The first enemy comes from the routine itself, so the limit in SpawnEnemyTrap covers it too.
    g.startRoutine(g.SpawnEnemyTrap());
    return true;
}

}  // namespace ground_kinds

// ---------------------------------------------------------------- for the checker

namespace {
// The shelf fields each kind releases from (in step with the kinds above), so
// the coverage report counts an item that only a block gives for its level.
void shelfReleases(const eng::Component& c, std::vector<std::string>& out) {
    // The cast relies on the registration below, which ties this function to SpecialGround
    // components.
    const auto& g = static_cast<const SpecialGround&>(c);
    const char* enemy = g.spawnImmotalEnemy ? "PrefabsEnemyImmotal" : "PrefabsEnemybasic";
    switch (g.Types) {
        case GroundType::InvisibleSpawnEnemy: out = {enemy}; break;
        case GroundType::CoinGround: out = {"Coin"}; break;
        // Lists the most this kind can give: the coin comes only when Board2 is unset.
        case GroundType::MultiGoreGround: out = {"Coin", enemy}; break;
        // Names the basic enemy directly because SpawnEnemyTrap ignores spawnImmotalEnemy; the
        // same holds for SpawnMultiEnemy.
        case GroundType::CoinAndSpawnEnemyGround: out = {"Coin", "PrefabsEnemybasic"}; break;
        case GroundType::SpawnMultiEnemy: out = {"PrefabsEnemybasic"}; break;
        case GroundType::itemInvisibleGround: out = {"PrefabsItemInvisible"}; break;
        case GroundType::FlipGround: out = {"FlipItem"}; break;
        case GroundType::GiantItemGround: out = {"GiantItem"}; break;
        case GroundType::ChangeAllCoin: out = {"PrefabsChangeAllToCoin"}; break;
        case GroundType::BombGround: out = {"ItemBomb"}; break;
        case GroundType::GiantMushRoom: out = {"GiantMushRoomItem"}; break;
        case GroundType::GrowthGround: out = {"Growth"}; break;
        case GroundType::Spawnta: out = {"Ta"}; break;
        case GroundType::SpawnSung: out = {"Sung"}; break;
        case GroundType::SpawnKey: out = {"Key"}; break;
        // Kinds that take nothing from the shelf leave the list as it was passed in.
        default: break;
    }
}
const bool shelfRegistered = level_check::addShelfReleases("SpecialGround", &shelfReleases);
}  // namespace
