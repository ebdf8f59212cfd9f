#pragma once
// One star button of the rating prompt: a tap rates with its number of stars.
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "game/shell/panelrate.h"

class StarRate : public eng::Component {
    TRAPLINE_COMPONENT(StarRate)
public:
    /// Stars this button stands for, from 1 to the number of lit stars of its panel.
    int ID = 0;
    eng::Ref<Panelrate> CurrentPanelrate;

    void ClickToStar();
};
