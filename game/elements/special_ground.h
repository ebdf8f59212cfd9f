#pragma once
// A ground block that turns on the player. Its kind decides what a hit from
// below, a touch, standing on it or passing through it does, and whether the
// player's head can reveal it. The kind table (ground_kinds.h) maps each kind
// to its bottom-hit action; the actions live by family in ground_bumps.cpp,
// ground_releases.cpp, ground_falls.cpp and ground_switches.cpp.
#include <memory>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"

namespace eng {
struct Contact;
class SpriteRenderer;
}  // namespace eng
class TrapSpin;
class EnemyPrefabs;

/// The block's kind; the numbers are stored in level data. 0 (no name) is a
/// block made at run time that only bumps.
enum class GroundType {
    HiddenGround = 1,
    InvisibleGround = 2,
    InvisibleSpawnEnemy = 3,
    BreakGround = 4,
    itemInvisibleGround = 5,
    FlipGround = 6,
    Brick = 7,
    SplitGround = 8,
    ChangePosGround = 9,
    CoinGround = 10,
    SwitchGround = 11,
    ChangeDirSpin = 12,
    GiantItemGround = 13,
    ChangeAllCoin = 14,
    BombGround = 15,
    BoardGround = 16,
    ReverseGround = 17,
    CoinAndSpawnEnemyGround = 18,
    GiantMushRoom = 19,
    FallingBrick = 20,
    GroupFallingBrick = 21,
    GrowthGround = 22,
    BlurGround = 23,
    Spawnta = 24,
    SpawnSung = 25,
    SpawnKey = 26,
    MultiGoreGround = 27,
    ActiveMoveGround = 28,
    ShakeGround = 29,
    SpawnMultiEnemy = 30,
    SwitchGroupGround = 31,
    FallingGround = 32,
};

class SpecialGround : public eng::Component {
    TRAPLINE_COMPONENT(SpecialGround)
public:
    using SpritePtr = std::shared_ptr<const eng::Sprite>;

    GroundType Types{};
    /// The look the block takes when used: emptied box, revealed block, passable
    /// look of the switched groups, board look.
    SpritePtr SpriteChange;
    /// Released enemies start walking left.
    bool EnemyLeftMove = false;
    /// When above 0, the walking speed given to released enemies (units/s); for
    /// a ShakeGround the gravity scale it falls with.
    float speedEnemy = 0;
    /// After a head reveal the block becomes a BoardGround.
    bool ChangeToBoardGround = false;
    /// A head reveal leaves the colliders as triggers (the block stays passable).
    bool alwaytrigger = false;
    /// Released enemy uses the immortal template.
    bool spawnImmotalEnemy = false;
    /// A ChangePosGround is on its way up; cleared by ReturnChangeTweenPos.
    bool ChangedTweenPos = false;
    /// The block is spent: its one-time action has happened.
    bool spawnedEnemy = false;
    /// Tweens a SwitchGround plays forward.
    std::vector<eng::Ref<eng::TweenPosition>> ObjSwitch;
    /// Spinners a ChangeDirSpin toggles.
    std::vector<eng::Ref<TrapSpin>> trapSpin;
    /// A HiddenGround vanishes only when landed on from above.
    bool Cucdatnhaylenmoibienmat = false;
    /// Bottom hits after which a BoardGround shows its board.
    int BoardJump = 0;
    /// Solid looks of the level's two ground groups (taken before the first frame).
    SpritePtr SpriteDat1;
    SpritePtr SpriteDat2;
    /// Copied to the key a SpawnKey releases.
    bool keyShowScale = false;
    /// A FallingBrick breaks only on "Ground", not on "Trap".
    bool OnlyBreakByGround = false;
    /// Enemies counted by the release routine (it releases MaxEnemytrap - 1).
    int EnemyCount = 0;
    int MaxEnemytrap = 0;
    /// Board shown by BoardGround and MultiGoreGround; an ActiveMoveGround's platform.
    eng::Ref<eng::GameObject> Board;
    /// Second board of a MultiGoreGround (optional).
    eng::Ref<eng::GameObject> Board2;
    /// Bottom hits counted by BoardGround, CoinAndSpawnEnemyGround and MultiGoreGround.
    int JumpCount = 0;
    /// Stand timer (seconds of game time).
    float timeCount = 0;
    /// CoinAndSpawnEnemyGround: coins before the enemies; MultiGoreGround: hits before SpriteChange.
    int MaxJumpCount = 0;
    /// Seconds of standing after which BreakGround, ShakeGround and FallingGround give way.
    float timeBreak = 0;
    /// GroupFallingBrick: the bricks that fall; BlurGround: the sprites that fade with it.
    std::vector<eng::Ref<eng::GameObject>> GroupfallingBrick;
    /// No bump (and no bump sound).
    bool DontClockClock = false;
    /// The player stands on the block (the stand timer runs).
    bool Stay = false;

    // --- operations
    /// Head reveal, called while the player's head ray meets the block on the way up.
    void CheckCollision();
    /// The bump: 0.2 up for 0.1 s with the hit (or break) sound.
    eng::Routine ClockClock();
    /// Board look, and the board shown.
    void ShowBoard();
    /// Releases basic enemies 0.5 s apart until EnemyCount reaches MaxEnemytrap.
    eng::Routine SpawnEnemyTrap();
    /// Drops the brick group (once) and breaks this block.
    void BreakGroupFallingBrick();
    /// Re-arms a ChangePosGround (bound to its tween's completion in data).
    void ReturnChangeTweenPos();

    // --- shared steps of the kind actions
    /// Marks the block spent and shows SpriteChange; false when it already was.
    bool useUp();
    /// Uses the block up and releases the item template at height `d` above
    /// it; null when spent or when the template is missing.
    eng::GameObject* itemPop(std::shared_ptr<eng::Prefab> EnemyPrefabs::*which, float d);
    /// Releases the basic (or immortal) enemy 0.5 above the block.
    void enemyDrop(bool leftMoveStart);
    /// A coin pops out and fades (a show: it counts nothing).
    void coinPop();
    /// Brick-break effect, then the block is destroyed.
    void breakBlock();
    /// Shows `sprite` (when set) on the block's renderer.
    void setSprite(const SpritePtr& sprite);
    /// Height of the drawn sprite in the block's local units (0 without one).
    float blockHeight() const;
    /// The bottom-hit window for local contact height `y` and block height `h`.
    static bool isBottomHit(float y, float h);
    /// Local height of the contact's first point.
    float contactHeight(const eng::Contact& c) const;

    void start() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactPersist(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerPersist(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;

private:
    eng::SpriteRenderer* renderer() const;
    void standTimer();
};
