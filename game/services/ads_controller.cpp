/*
 * Feeds PacingCountdown from a stored remaining time, which therefore outlives this object, and
 * takes the first interval from VelkoBridge.
 */
#include "game/services/ads_controller.h"

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/assist_pref.h"
#include "game/services/velko_bridge.h"

namespace Ferrant {

eng::Ref<AdsController> AdsController::instance;

TRAPLINE_REGISTER(AdsController) { t.base<PacingCountdown>(); }

float AdsController::TimeRange() { return eng::KeyValueStore::current().getFloat("Applovin_TimeRange", 30); }
void AdsController::TimeRange(float value) { eng::KeyValueStore::current().setFloat("Applovin_TimeRange", value); }

// Rewritten every frame while counting: on disk within a second, not at every frame.
void AdsController::setInterval(float seconds) { eng::KeyValueStore::current().setFloatSoon("Applovin_TimeRange", seconds); }

float AdsController::firstInterval() const { return VelkoBridge::TimeShowAdsSpam(); }

// Counting is switched back on, and time resumes at the player's chosen speed: with 80 percent
// selected the scale becomes 0.8, where a plain 1 would cancel the aid.
void AdsController::onDemandAdEnded() {
    countTime = true;
    world().time().setTimeScale(AssistPref::playTimeScale());
}

}  // namespace Ferrant
