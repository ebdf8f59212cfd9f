/*
 * Switches the referenced backing off each time the component is enabled; an unset reference is
 * skipped.
 */
#include "game/services/hidden_banner.h"

TRAPLINE_REGISTER(HiddenBanner) { t.field("bg", &HiddenBanner::bg); }

void HiddenBanner::onEnable() {
    if (eng::GameObject* b = bg.get()) b->setActive(false);
}
