#pragma once
// A ground block that turns on the player. This first slice carries the kind
// and the head reveal: an invisible block found by the player's head ray
// becomes visible and solid (and may drop an enemy once).
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"

/// The block's kind; the numbers are stored in level data.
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
    GroundType Types{};
    /// The look the block takes when used or revealed.
    std::shared_ptr<const eng::Sprite> SpriteChange;
    /// Released enemies start walking left.
    bool EnemyLeftMove = false;
    /// When above 0, the walking speed given to released enemies (units/s).
    float speedEnemy = 0;
    /// After a head reveal the block becomes a BoardGround.
    bool ChangeToBoardGround = false;
    /// A head reveal leaves the colliders as triggers (the block stays passable).
    bool alwaytrigger = false;
    /// Released enemy uses the immortal template.
    bool spawnImmotalEnemy = false;
    /// The block is spent: its one-time action has happened.
    bool spawnedEnemy = false;
    /// The board a BoardGround shows.
    eng::Ref<eng::GameObject> Board;

    /// Head reveal, called while the player's head ray meets the block on the way up.
    void CheckCollision();
    /// Board look and board shown (a BoardGround hit enough, or run into by a shell).
    void ShowBoard();

private:
    void useUp();
    void enemyDrop(bool leftMoveStart);
};
