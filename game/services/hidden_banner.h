#pragma once
// A screen that hides its banner backing whenever it opens.
#include "engine/core/type_registry.h"

class HiddenBanner : public eng::Component {
    TRAPLINE_COMPONENT(HiddenBanner)
public:
    eng::Ref<eng::GameObject> bg;

    void onEnable() override;
};
