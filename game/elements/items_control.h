#pragma once
// An item of a level: something the player picks up (it changes the player or
// the level) or a hidden trigger that springs a trap when the player walks
// into it. The kind table (item_kinds.h) maps each kind to its reaction; the
// reactions live in item_pickups.cpp and item_traps.cpp.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

/// The item's kind; the numbers are stored in level data.
enum class itemTypes {
    Invisible = 1,
    FallingItem = 2,
    InvisibleTrap = 3,
    GiantItem = 4,
    ChangeAllToCoin = 5,
    BombItem = 6,
    Chuy = 7,
    HideandSeekGround = 8,
    GiantMushroom = 9,
    Movingtrap = 10,
    FlipItem = 11,
    GrowthItem = 12,
    ChangePosWinflag = 13,
    ActiveEnemy = 14,
    Ta = 15,
    Sung = 16,
    Key = 17,
    BuffHP = 18,
};

class ItemsControl : public eng::Component {
    TRAPLINE_COMPONENT(ItemsControl)
public:
    /// Tag text of the player.
    std::string Player = "Player";
    itemTypes Types{};
    /// The tween a GiantMushroom drives.
    eng::Ref<eng::TweenPosition> tweenPos;
    /// Uniform scale a GrowthItem gives the player.
    float GrowthScale = 0;
    /// Key: shows (true) or hides (false) the level's first ground group.
    bool keyShowScale = false;
    /// A FallingItem waits TimeDelayfalling before it drops.
    bool DelayFalling = false;
    /// Seconds of game time.
    float TimeDelayfalling = 0;
    /// What an ActiveEnemy shows.
    std::vector<eng::Ref<eng::GameObject>> objActive;
    /// GiantMushroom: the two points it glides to, in its tween's space.
    eng::Vec3 Pos1;
    eng::Vec3 Pos2;
    /// HideandSeekGround: what it turns into; ChangePosWinflag: the object whose tweens play.
    eng::Ref<eng::GameObject> NextObject;

    /// Sends a GiantMushroom that stands at Pos1 on to Pos2 (bound to its tween's completion in data).
    void ChangePos();

    eng::Routine delayFalling(float seconds);
    /// 0.1 s later the item is a "Trap".
    eng::Routine DelayChangeTag();
    /// 1 s later a GiantMushroom hangs as a FallingItem.
    eng::Routine DelayVovan();
    /// 1 s later the level's ActiveObj is a block that bumps, and turns enemies.
    eng::Routine delayCuccut();

    /// The item is used: the pickup sound, and it is gone. False when it already was.
    bool taken();

    void start() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onContactBegin(const eng::Contact& c) override;
};
