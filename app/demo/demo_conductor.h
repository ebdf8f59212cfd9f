#pragma once
// The demo scene's director: every `interval` seconds it places a copy of
// `ball` a step further along, and each copy removes itself after `lifetime`.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"

namespace demo {

class DemoConductor : public eng::Component {
    TRAPLINE_COMPONENT(DemoConductor)
public:
    std::shared_ptr<eng::Prefab> ball;
    /// Seconds between two balls.
    float interval = 0.5f;
    /// Seconds a ball lives.
    float lifetime = 4.0f;
    /// Balls before the row starts again.
    int perRow = 8;
    /// World units between balls.
    float spacing = 1.5f;
    int placed = 0;

    void start() override;

private:
    eng::Routine Conduct();
};

}  // namespace demo
