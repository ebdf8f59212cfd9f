#pragma once
// The running level's own settings, on the root of every level template: the
// camera mode handed to CameraFollow, the win rule and its counters (coins,
// boss health, the do-not-jump countdown), the shooting limits, the revive
// points and two ground groups that items and switch blocks act on.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace eng {
class TextMesh;
}

/// The level's win rule; the numbers are stored in level data.
enum class TypeMap {
    TakeCointoWin = 1,  ///< collecting Coin coins wins
    Killboss = 2,       ///< bringing HPBoss to 0 wins
    Null = 3,           ///< only the flag and other winning elements
    DonotJump = 4,      ///< the countdown ends in a win unless the player jumped
};

class Map : public eng::Component {
    TRAPLINE_COMPONENT(Map)
public:
    // --- camera (handed to CameraFollow by Delay)
    bool FollowY = false;
    bool FollowAllTime = false;
    bool FollowFull = false;
    /// Player x beyond which the camera stops following (units).
    float CameraLimit = 0;
    /// Player x below which the all-time follow stops (units).
    float CameraMinLimit = 0;
    /// Camera x at which following stops for good; 0 or less: never.
    float PosFixedCam = 0;
    /// Camera x at which the camera then settles.
    float TargetFixedCam = 0;
    bool SwitchCamera = false;
    eng::Vec3 Pos1, Pos2, Pos3, Pos4;
    float PosXCanSwitch = 0;
    float PosYCanSwitch = 0;
    bool FollowYCao = false;
    float Ycao1 = 0, Ycao2 = 0, Ycao3 = 0, Ycao4 = 0;
    /// Upward shift of Pos1 and Pos2 on narrow screens.
    float ChangeYSwitchCamera = 0;
    /// Orthographic size of the camera on narrow screens (units, half the height).
    float newCamSize = 0;
    /// On narrow screens, move PosXCanSwitch 2 units left.
    bool ChangePosXCanSwitch = false;

    // --- ground groups
    std::vector<eng::Ref<eng::GameObject>> AllGroundInlevel;
    std::vector<eng::Ref<eng::GameObject>> AllGround2InLevel;
    /// A hidden part of the level that an item activates.
    eng::Ref<eng::GameObject> ActiveObj;

    // --- win rule
    TypeMap Type = TypeMap::Null;
    /// Coins still to collect under TakeCointoWin.
    int Coin = 0;
    /// Shows the coins still needed.
    eng::Ref<eng::TextMesh> BoardText;
    /// Boss health in segments; also every enemy's starting health in this level.
    int HPBoss = 0;
    eng::Ref<eng::GameObject> GroupHealthBar;
    std::shared_ptr<eng::Prefab> NoteHealthBar;
    /// Parent of the segments; carries a grid layout.
    eng::Ref<eng::GameObject> HealthBarBoss;
    /// The segments built by CheckHealthBarBoss, in creation order.
    std::vector<eng::Ref<eng::GameObject>> healthBoss;
    /// The countdown text of DonotJump.
    eng::Ref<eng::TextMesh> Text;
    /// Countdown seconds of DonotJump.
    int TimeToWin = 0;
    /// The player jumped (set by the player's jump under DonotJump).
    bool Nhayroi = false;

    // --- shooting
    bool LimitedBullet = false;
    bool Bulletuseless = false;
    int MaxBullet = 0;

    // --- reviving
    /// Revive points, in increasing x.
    std::vector<eng::Ref<eng::GameObject>> SafePos;
    /// The point chosen at the last death.
    eng::Ref<eng::GameObject> LastPos;

    /// Screen adaptation, camera hand-over, boss bar, countdown (0.2 s after the first frame).
    void Delay();
    /// The screen's shape changed: the camera values are worked out again from
    /// the level's authored ones for the new ratio and handed to the camera.
    /// False when the level has not handed its values over yet (Delay will).
    bool ScreenChanged();
    /// Builds the boss bar under Killboss.
    void CheckHealthBarBoss();
    /// A coin was picked up: the coin rule.
    void CheckType();
    /// A bullet hit the boss: one health and one segment less.
    void ReduceHealthBoss();
    /// The player rammed a segment (and destroyed it itself): one health less.
    void ReduceHealthBossWhenHuc();
    /// One second of the do-not-jump countdown; restarts itself.
    eng::Routine CoundownTimeToWin();
    /// Chooses the revive point for a death at local x `x`.
    void CheckSafePos(float x);
    /// The point CheckSafePos would choose for `x`, given the level's spawn point and
    /// the point chosen before (kept when no point applies); changes nothing.
    eng::GameObject* revivePointFor(float x, eng::GameObject* spawn, eng::GameObject* previous) const;
    /// Turns the first ground group into coins.
    void ChangeAllGround();
    /// Shows or hides the first ground group.
    void ShowHideGroupObject(bool check);

    void onCreate() override;
    void start() override;
    void lateUpdate() override;

private:
    /// The camera values as the level gives them, before any screen adapted them.
    struct AuthoredCamera {
        float CameraLimit, CameraMinLimit, PosXCanSwitch;
        eng::Vec3 Pos1, Pos2, Pos3, Pos4;
    };
    /// Sets the camera fields from `authored_` for the camera's ratio, and the camera's size.
    void AdaptCamera();
    /// The in-game coin counter shows Coin; `pulse`: it just changed.
    void ShowCoinCount(bool pulse);
    /// Taken when Delay first adapts the values, so no screen adjusts them twice.
    std::optional<AuthoredCamera> authored_;
};
