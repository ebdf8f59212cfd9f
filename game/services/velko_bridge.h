#pragma once
// The app's one long-lived service object: analytics events, the ad pacing
// settings, the store page, and app-open ads shown at start-up and on a return
// to the app. Lives from the first scene to the end of the process.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/type_registry.h"
#include "platform/app_open_ad_client.h"
#include "platform/fullscreen_presenter.h"

class AnalyticsManager;
class GDPRScript;

class VelkoBridge : public eng::Component {
    TRAPLINE_COMPONENT(VelkoBridge)
public:
    static eng::Ref<VelkoBridge> instance;

    /// The store page; taken from the service settings when left empty.
    std::string url;
    /// The consent client says privacy options must be offered.
    bool isHaveGDPR = false;
    eng::Ref<AnalyticsManager> analytics;
    eng::Ref<GDPRScript> gdpr;
    /// A return to the app may show an app-open ad; cleared when a mediation ad shows.
    bool isCanShowAOAWhenBackToGame = true;

    // --- app-open ads
    /// The app-open ad-unit id; taken from the service settings when left empty.
    std::string appopenID;
    bool isAppOpenAdsShowOnStartUp = false;
    /// Load time of appOpenAd plus 4 hours, in Unix seconds.
    std::optional<double> _expireTime;
    std::shared_ptr<platform::AppOpenAd> appOpenAd;
    /// When the app last went to the background, in clock seconds.
    double _timeStartPause = 0;

    // --- persisted settings (read and written through the key-value store)
    /// Seconds; "TimeShowAds", default 45.
    static float TimeShowAds();
    static void TimeShowAds(float value);
    /// "SettingCheckSpam", default 2.
    static float SettingCheckSpam();
    static void SettingCheckSpam(float value);
    /// Seconds away before a return shows an app-open ad; "TimeShowAOA", default 10.
    static float TimeShowAOA();
    static void TimeShowAOA(float value);
    /// Seconds; "Applovin_TimeShowAdsSpam", default 30.
    static float TimeShowAdsSpam();
    static void TimeShowAdsSpam(float value);
    /// Seconds; "TimeShowAdsSpamEditor", default 60.
    static float TimeShowAdsSpamEditor();
    static void TimeShowAdsSpamEditor(float value);
    /// 1 lets interstitial, banner and app-open ads show; "CanShowAd", default 1.
    static int CanShowAd();
    static void CanShowAd(int value);

    void InitAds();
    void LogEvent(const std::string& eventName);
    void LogAdsSpam();
    std::string GetConfig(const std::string& cfgName);
    void RateGame();
    void ShareGame();

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void ShowAdsOnStartUp();
    void ShowAdIfReady();
    bool IsAdAvailable() const;
    void OnAppStateChanged(platform::AppState state);
    void RegisterEventHandlers(const std::shared_ptr<platform::AppOpenAd>& ad);
    /// The app went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    void onCreate() override;
    void start() override;

private:
    void OnAppOpenAdLoaded(std::shared_ptr<platform::AppOpenAd> ad, const std::optional<platform::AdError>& error);
};
