#pragma once
// The game's door to interstitials, rewarded videos and the banner: keeps the
// least game time between two interstitials and the CanShowAd switch, and
// passes the rest to its adapter. Lives from the first scene to the end.
#include "engine/core/type_registry.h"
#include "game/services/continuation.h"

class IronSourceManager;

class IronSourceBridge : public eng::Component {
    TRAPLINE_COMPONENT(IronSourceBridge)
public:
    static eng::Ref<IronSourceBridge> instance;

    eng::Ref<IronSourceManager> iron;
    /// Game time of the last interstitial shown through ShowInterAdsIron, in seconds.
    float lastTimeShowAd = 0;

    /// Least game time between two interstitials, seconds; "Iron_TimeShowAds", default 45.
    static float TimeShowAds();
    static void TimeShowAds(float value);

    /// True when an interstitial was shown; `onClose` runs when it closes.
    bool ShowInterAdsIron(Continuation onClose = {});
    /// Whether an interstitial could be shown now; shows nothing.
    bool CheckShowAds();
    /// True when a video was shown. CanShowAd and the interstitial gap do not apply.
    bool ShowRewarAdsIron(Continuation onCompleted, Continuation onFailed);
    void ShowBanner();
    void HiddenBanner();
    void ShowInterTest();
    void ShowRewardTest();

    void onCreate() override;

private:
    bool gapAllows() const;
};
