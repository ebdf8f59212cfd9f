/*
 * Reads the stored flag on enabling and again each frame, calling setActive only when the button's
 * state has to change.
 */
#include "game/shell/rate_offer.h"

#include "engine/core/game_object.h"
#include "engine/store/key_value_store.h"

TRAPLINE_REGISTER(RateOffer) { t.field("BtnRate", &RateOffer::BtnRate); }

void RateOffer::Refresh() {
    eng::GameObject* button = BtnRate.get();
    if (!button) return;
    const bool unrated = eng::KeyValueStore::current().getInt("rated", 0) == 0;
    if (button->activeSelf() != unrated) button->setActive(unrated);
}
