#pragma once
// The in-play interstitial pacing controller: every interval of
// VelkoBridge.TimeShowAdsSpam seconds of game time.
#include "game/services/pacing_countdown.h"

namespace Ferrant {

class AdsController final : public PacingCountdown {
    TRAPLINE_COMPONENT(AdsController)
public:
    static eng::Ref<AdsController> instance;

    /// Seconds left in the current interval; "Applovin_TimeRange", default 30.
    static float TimeRange();
    static void TimeRange(float value);

    void onCreate() override { instance = this; }

protected:
    float interval() const override { return TimeRange(); }
    void setInterval(float seconds) override;
    float firstInterval() const override;
    void onDemandAdEnded() override;
};

}  // namespace Ferrant
