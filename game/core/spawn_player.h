#pragma once
// A level's spawn point: before its first frame it puts the chosen skin's
// player template there, under the same parent (the level).
#include "engine/core/type_registry.h"

class SpawnPlayer : public eng::Component {
    TRAPLINE_COMPONENT(SpawnPlayer)
public:
    void start() override;
};
