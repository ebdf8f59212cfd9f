#pragma once
// A marker that scene data may carry near the app-open ads; it does nothing.
#include "engine/core/type_registry.h"

class CheckAOA : public eng::Component {
    TRAPLINE_COMPONENT(CheckAOA)
};
