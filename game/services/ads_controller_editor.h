#pragma once
// The second pacing controller: a first interval of
// VelkoBridge.TimeShowAdsSpamEditor seconds, then TimeShowAdsSpam each time.
#include "game/services/pacing_countdown.h"

namespace Ferrant {

class AdsControllerEditor final : public PacingCountdown {
    TRAPLINE_COMPONENT(AdsControllerEditor)
public:
    static eng::Ref<AdsControllerEditor> instance;

    /// Seconds left in the current interval; "Applovin_TimeRangeEditor", default 60.
    static float TimeRangeEditor();
    static void TimeRangeEditor(float value);

    void onCreate() override { instance = this; }

protected:
    float interval() const override { return TimeRangeEditor(); }
    void setInterval(float seconds) override;
    float firstInterval() const override;
    void onDemandAdEnded() override;
};

}  // namespace Ferrant
