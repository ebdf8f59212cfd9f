#pragma once
// A platform that travels along waypoints, usually only while the player rides
// it (the player parents itself to the platform and starts it; see
// PlayerControl's ride). Out to the last waypoint and back again, or one way
// (khongbackup); at the far end it may pause (delay1ti), turn faster for good
// (BackWithMadspeed) or break a second later (destroy1ti). A bomb platform
// counts its lifetime down while it moves and explodes at 0; another counts up
// and vanishes at 10. A rider is always handed back to the level first.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace eng {
class TextMesh;
}

class MovementPlatform : public eng::Component {
    TRAPLINE_COMPONENT(MovementPlatform)
public:
    /// Waypoints in order (their current positions count); at least 2.
    std::vector<eng::Ref<eng::GameObject>> PosMove;
    /// The waypoint position the platform heads for.
    eng::Vec3 NextPos;
    /// Keeps moving when the player steps off.
    bool _isCloud = false;
    /// Moves (and its lifetime runs).
    bool Move = false;
    /// The player's contact starts the platform only after TimeDelay.
    bool delay1TiroimoiMove = false;
    /// The player is not parented to it, and it keeps moving when the player steps off.
    bool NonSetparent = false;
    /// While ridden, the player's foot probes are 0.2 across.
    bool ChangeSizeCheckGround = false;
    /// Seconds before a delayed start.
    float TimeDelay = 0;
    /// Index of the waypoint it heads for.
    int CurrentPos = 0;
    /// Units per second.
    float speed = 0;
    /// Units per second after the first turn at the far end, with BackWithMadspeed.
    float speed2 = 0;
    bool BackWithMadspeed = false;
    /// On its way back.
    bool Daochieu = false;
    /// Shows TimeAlive with one decimal (optional).
    eng::Ref<eng::TextMesh> Text;
    /// Lifetime in seconds, shown and counted.
    float TimeAlive = 0;
    /// TimeAlive counts down; the platform explodes at 0.
    bool AutoDestroyPlatform = false;
    /// TimeAlive counts up; the platform vanishes at 10.
    bool AutoDestroyPlatformPlus = false;
    /// Pause 1 s at the far end.
    bool delay1ti = false;
    /// Holds still.
    bool Lockmove = false;
    /// Destroyed 1 s after reaching the far end.
    bool destroy1ti = false;
    /// Stays at the far end (no way back).
    bool khongbackup = false;
    /// Hidden enemies shown when first ridden.
    std::vector<eng::Ref<eng::GameObject>> ActiveEnemy;
    /// Has a skeletal animation with the explosion "Bom no".
    bool haveAnimator = false;
    /// ActiveEnemy has been shown.
    bool Spawned = false;

    /// Shows every hidden enemy of ActiveEnemy.
    void SpawnEnemy();
    /// Sets Move after TimeDelay seconds, unless it already moves.
    eng::Routine delay1tiroimoimove();
    /// Clears Lockmove after 1 s.
    eng::Routine Delay1ti();
    /// After `seconds`, hands any rider back to the level and destroys the platform.
    eng::Routine delayDestroy(float seconds);

    void start() override;
    void update() override;

private:
    void travel(float dt);
    void showTime();
    void countDown(float dt);
    void countUp(float dt);

    // Run-time bookkeeping; a copy starts without it.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool expired = false;
    } live_;
};
