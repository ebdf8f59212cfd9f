#pragma once
// An object that travels round a closed loop of waypoints for good once Moved
// is set (authored; nothing in the game sets it).
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class ConquaiMove : public eng::Component {
    TRAPLINE_COMPONENT(ConquaiMove)
public:
    /// The loop's waypoints (their current positions count); at least 2.
    std::vector<eng::Ref<eng::GameObject>> PosMove;
    /// The waypoint position it heads for.
    eng::Vec3 NextPos;
    /// Travels.
    bool Moved = false;
    /// Index of the waypoint it heads for.
    int CurrentPos = 0;
    /// Units per second.
    float speed = 0;

    void start() override;
    void update() override;
};
