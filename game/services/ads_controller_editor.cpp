#include "game/services/ads_controller_editor.h"

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/assist_pref.h"
#include "game/services/velko_bridge.h"

namespace Ferrant {

eng::Ref<AdsControllerEditor> AdsControllerEditor::instance;

TRAPLINE_REGISTER(AdsControllerEditor) { t.base<PacingCountdown>(); }

float AdsControllerEditor::TimeRangeEditor() {
    return eng::KeyValueStore::current().getFloat("Applovin_TimeRangeEditor", 60);
}
void AdsControllerEditor::TimeRangeEditor(float value) {
    eng::KeyValueStore::current().setFloat("Applovin_TimeRangeEditor", value);
}

// Rewritten every frame while counting: on disk within a second, not at every frame.
void AdsControllerEditor::setInterval(float seconds) { eng::KeyValueStore::current().setFloatSoon("Applovin_TimeRangeEditor", seconds); }

float AdsControllerEditor::firstInterval() const { return VelkoBridge::TimeShowAdsSpamEditor(); }

// Only the time scale: the on-demand ad of this controller leaves counting as it was.
void AdsControllerEditor::onDemandAdEnded() { world().time().setTimeScale(AssistPref::playTimeScale()); }

}  // namespace Ferrant
