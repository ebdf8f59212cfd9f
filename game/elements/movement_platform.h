#pragma once
// A platform that travels along waypoints while the player rides it. This
// first slice carries what the player's ride reads and starts: the flags, the
// delayed start and the release of hidden enemies; the travel itself comes with
// the platforms.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class MovementPlatform : public eng::Component {
    TRAPLINE_COMPONENT(MovementPlatform)
public:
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
    /// Hidden enemies shown when first ridden.
    std::vector<eng::Ref<eng::GameObject>> ActiveEnemy;
    /// ActiveEnemy has been shown.
    bool Spawned = false;

    /// Shows every hidden enemy of ActiveEnemy.
    void SpawnEnemy();
    /// Sets Move after TimeDelay seconds, unless it already moves.
    eng::Routine delay1tiroimoimove();
};
