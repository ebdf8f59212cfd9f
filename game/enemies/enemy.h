#pragma once
// An enemy of a level. This first slice carries its kind, the values a
// releaser sets right after instantiating it, and its hit points; the walking
// and contact behaviour comes with the enemies themselves.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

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
    /// Start walking left (set by the level or by a releaser).
    bool LeftMoveStart = false;
    /// When above 0, this enemy's walking speed (units/s).
    float speedEnemy = 0;
    /// Boss hit points: the level's HPBoss at the start; lowered by bullets and rammed health notes.
    int HP = 0;

    void start() override;
};
