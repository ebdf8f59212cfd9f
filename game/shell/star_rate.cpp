/*
 * Passes a tap on to the panel with this button's ID; without a panel nothing happens.
 */
#include "game/shell/star_rate.h"

TRAPLINE_REGISTER(StarRate) {
    t.field("ID", &StarRate::ID);
    t.field("CurrentPanelrate", &StarRate::CurrentPanelrate);
    t.method("ClickToStar", &StarRate::ClickToStar);
}

void StarRate::ClickToStar() {
    if (Panelrate* panel = CurrentPanelrate.get()) panel->SetActiveStarden(ID);
}
