/*
 * Keeps one bridge alive across scenes and runs the cycle of app-open ads, next to the stored ad
 * settings and the analytics events. Creation claims the instance, fills empty ids from the hub's
 * settings, subscribes to pauses and initializes the ad client, whose completion starts the first
 * load. A loaded ad gets an expiry time and handlers, and closing it or failing to open it loads
 * the next. A long enough absence leads from OnApplicationPause through ShowAdIfReady to showing
 * the ad held, or to a fresh load when ads are off.
 */
#include "game/services/velko_bridge.h"

#include <cmath>

#include "engine/audio/link_handler.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/services/analytics_manager.h"
#include "game/services/gdpr_script.h"
#include "game/services/service_hub.h"
#include "game/services/service_text.h"

eng::Ref<VelkoBridge> VelkoBridge::instance;

TRAPLINE_REGISTER(VelkoBridge) {
    t.field("url", &VelkoBridge::url);
    t.field("isHaveGDPR", &VelkoBridge::isHaveGDPR);
    t.field("analytics", &VelkoBridge::analytics);
    t.field("gdpr", &VelkoBridge::gdpr);
    t.field("isCanShowAOAWhenBackToGame", &VelkoBridge::isCanShowAOAWhenBackToGame);
    t.field("appopenID", &VelkoBridge::appopenID);
    t.method("InitAds", &VelkoBridge::InitAds);
    t.method("LogEvent", &VelkoBridge::LogEvent);
    t.method("LogAdsSpam", &VelkoBridge::LogAdsSpam);
    t.method("RateGame", &VelkoBridge::RateGame);
    t.method("ShareGame", &VelkoBridge::ShareGame);
    t.method("LoadAppOpenAd", &VelkoBridge::LoadAppOpenAd);
    t.method("ShowAppOpenAd", &VelkoBridge::ShowAppOpenAd);
    t.method("ShowAdsOnStartUp", &VelkoBridge::ShowAdsOnStartUp);
    t.method("ShowAdIfReady", &VelkoBridge::ShowAdIfReady);
}

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::current(); }

// An app-open ad is fresh for 4 hours after it loaded.
constexpr double kAppOpenAdLifetime = 4 * 3600;

}  // namespace

// These getters read the store on every call, so a changed value counts from the next check on.
// The second argument is the result while the key has not been stored.
float VelkoBridge::TimeShowAds() { return store().getFloat("TimeShowAds", 45); }
void VelkoBridge::TimeShowAds(float value) { store().setFloat("TimeShowAds", value); }
float VelkoBridge::SettingCheckSpam() { return store().getFloat("SettingCheckSpam", 2); }
void VelkoBridge::SettingCheckSpam(float value) { store().setFloat("SettingCheckSpam", value); }
float VelkoBridge::TimeShowAOA() { return store().getFloat("TimeShowAOA", 10); }
void VelkoBridge::TimeShowAOA(float value) { store().setFloat("TimeShowAOA", value); }
// The stored key differs from the method's name. Renaming it would orphan values already saved.
float VelkoBridge::TimeShowAdsSpam() { return store().getFloat("Applovin_TimeShowAdsSpam", 30); }
void VelkoBridge::TimeShowAdsSpam(float value) { store().setFloat("Applovin_TimeShowAdsSpam", value); }
float VelkoBridge::TimeShowAdsSpamEditor() { return store().getFloat("TimeShowAdsSpamEditor", 60); }
void VelkoBridge::TimeShowAdsSpamEditor(float value) { store().setFloat("TimeShowAdsSpamEditor", value); }
int VelkoBridge::CanShowAd() { return store().getInt("CanShowAd", 1); }
void VelkoBridge::CanShowAd(int value) { store().setInt("CanShowAd", value); }

// ---------------------------------------------------------------- creation

void VelkoBridge::onCreate() {
    // A second bridge destroys its whole game object and returns before it subscribes or
    // initializes ads, so pauses and loads are not handled twice.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    // This marks the root of the hierarchy, so whatever else hangs under that root survives scene
    // loads too.
    keepAcrossScenes(gameObject());
    // Gives a resume that comes before any pause a start to measure from: creation, not clock
    // zero.
    _timeStartPause = world().clock().seconds();
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) {
        eng::log::error("VelkoBridge: this world runs without services");
        return;
    }
    // Values already set on the component win over the settings. This must precede InitAds, whose
    // first load uses appopenID.
    if (url.empty()) url = hub->settings().storePageLink;
    if (appopenID.empty()) appopenID = hub->settings().appOpenAdUnitId;
    // The hub drops the listener once the owner is gone, which is why the lambda can hold a bare
    // this.
    hub->onAppPause(*this, [this](bool paused) { OnApplicationPause(paused); });
    InitAds();
}

void VelkoBridge::start() {
    world().time().setTargetFrameRate(60);
    if (GDPRScript* consent = gdpr.get()) consent->CallGDPR();
    eng::log::info("Setting check ads" + floatText(SettingCheckSpam()));
}

void VelkoBridge::InitAds() {
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) return;
    // The client may finish on its own thread; the first load happens on the main thread.
    eng::MainThreadQueue* queue = &world().mainThread();
    eng::Ref<VelkoBridge> self(this);
    hub->services().appOpenAds().initialize([queue, self] {
        // self is tested inside the posted task, on the main thread, because the bridge may go
        // between the posting and the run.
        queue->post([self] {
            if (self) self->LoadAppOpenAd();
        });
    });
}

// ---------------------------------------------------------------- analytics and links

void VelkoBridge::LogEvent(const std::string& eventName) {
    // Without an analytics manager the event is dropped silently.
    if (AnalyticsManager* a = analytics.get()) a->LogGameEvent(eventName);
}

void VelkoBridge::LogAdsSpam() {
    // The values are compared exactly, so anything but 0 or 1, including the default 2, logs no
    // event.
    if (SettingCheckSpam() == 0) LogEvent("inter_completed_no_spam_ads");
    if (SettingCheckSpam() == 1) LogEvent("inter_completed_yes_spam_ads");
}

std::string VelkoBridge::GetConfig(const std::string& cfgName) {
    AnalyticsManager* a = analytics.get();
    return a ? a->GetConfigData(cfgName) : std::string();
}

void VelkoBridge::RateGame() {
    if (auto* links = world().system<eng::LinkHandler>()) links->open(url);
    else eng::log::error("VelkoBridge: no link handler to open " + url);
}

void VelkoBridge::ShareGame() {}

// ---------------------------------------------------------------- app-open ads

void VelkoBridge::LoadAppOpenAd() {
    // The held ad goes before the new request, so until the answer arrives appOpenAd is null and
    // ShowAppOpenAd takes its not-ready path.
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    eng::log::info("Loading the app open ad.");
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) return;
    eng::Ref<VelkoBridge> self(this);
    hub->services().appOpenAds().load(
        appopenID, platform::AdRequest{},
        [self](std::shared_ptr<platform::AppOpenAd> ad, const std::optional<platform::AdError>& error) {
            if (self) self->OnAppOpenAdLoaded(std::move(ad), error);
        });
}

void VelkoBridge::OnAppOpenAdLoaded(std::shared_ptr<platform::AppOpenAd> ad,
                                    const std::optional<platform::AdError>& error) {
    // A failed load changes no fields and starts no new request. A null ad without an error is
    // logged with an empty message.
    if (!ad || error) {
        eng::log::error("app open ad failed to load an ad with error : " + (error ? error->message : std::string()));
        return;
    }
    eng::log::info("App open ad loaded with response : " + ad->responseInfo().toString());
    // An ad loaded at Unix second 1000000 expires at 1014400. IsAdAvailable compares against the
    // same Unix clock, not against clock seconds as the pause timing does.
    _expireTime = world().clock().unixSeconds() + kAppOpenAdLifetime;
    appOpenAd = ad;
    RegisterEventHandlers(ad);
}

void VelkoBridge::ShowAppOpenAd() {
    // Neither CanShowAd nor _expireTime is looked at here. ShowAdsOnStartUp and ShowAdIfReady test
    // the first, OnAppStateChanged tests the second through IsAdAvailable.
    if (appOpenAd && appOpenAd->canShow()) {
        eng::log::info("Showing app open ad.");
        appOpenAd->show();
        // Set whoever asked for the ad, so after one shown on a return to the app,
        // ShowAdsOnStartUp loads instead of showing.
        isAppOpenAdsShowOnStartUp = true;
    } else {
        eng::log::error("App open ad is not ready yet.");
        isAppOpenAdsShowOnStartUp = false;
    }
}

void VelkoBridge::ShowAdsOnStartUp() {
    if (CanShowAd() != 1 || isAppOpenAdsShowOnStartUp) LoadAppOpenAd();
    else ShowAppOpenAd();
}

void VelkoBridge::ShowAdIfReady() {
    // With ads off, the held ad is replaced by a fresh one rather than shown.
    if (CanShowAd() == 1) ShowAppOpenAd();
    else LoadAppOpenAd();
    // Rearms ads on return for direct callers. OnApplicationPause gets here only with the flag
    // already true.
    isCanShowAOAWhenBackToGame = true;
}

bool VelkoBridge::IsAdAvailable() const {
    // _expireTime is empty until a first load succeeds, so it is tested before it is read. At
    // exactly 4 hours the ad no longer counts as available.
    return appOpenAd && appOpenAd->canShow() && _expireTime && world().clock().unixSeconds() < *_expireTime;
}

void VelkoBridge::OnAppStateChanged(platform::AppState state) {
    eng::log::info(std::string("App State changed to : ") + platform::toString(state));
    if (state == platform::AppState::Foreground && IsAdAvailable()) ShowAppOpenAd();
}

void VelkoBridge::RegisterEventHandlers(const std::shared_ptr<platform::AppOpenAd>& ad) {
    eng::Ref<VelkoBridge> self(this);
    // Copied out so that the paid handler, which the ad keeps, need not hold the ad itself and
    // form an ownership cycle.
    const std::string network = ad->responseInfo().adapterClassName;
    platform::AppOpenAdHandlers h;
    h.paid = [self, network](const platform::PaidValue& paid) {
        if (!self) return;
        if (ServiceHub* hub = ServiceHub::of(self->world())) {
            hub->services().analytics().logEvent(
                "ad_impression", {{"valuemicros", paid.valueMicros},
                                  {"currency", paid.currencyCode},
                                  {"precision", platform::toString(paid.precision)},
                                  {"adunitid", self->appopenID},
                                  {"network", network}});
        }
        eng::log::info("Interstitial ad paid " + std::to_string(paid.valueMicros) + " " + paid.currencyCode + ".");
    };
    h.impression = [] { eng::log::info("App open ad recorded an impression."); };
    h.clicked = [] { eng::log::info("App open ad was clicked."); };
    h.opened = [] { eng::log::info("App open ad full screen content opened."); };
    h.closed = [self] {
        if (!self) return;
        // Replaces the ad just shown, so that a later return can find one ready. A failed opening
        // does the same below.
        self->LoadAppOpenAd();
        eng::log::info("App open ad full screen content closed.");
    };
    h.failedToOpen = [self](const platform::AdError& error) {
        if (!self) return;
        self->LoadAppOpenAd();
        eng::log::error("App open ad failed to open full screen content with error : " + error.message);
    };
    ad->setHandlers(std::move(h));
}

void VelkoBridge::OnApplicationPause(bool paused) {
    const double now = world().clock().seconds();
    if (paused) {
        // Each pause overwrites the start, so after two in a row the absence counts from the later
        // one.
        _timeStartPause = now;
        return;
    }
    // Clock sums of 1/60 s frames carry rounding noise far below a microsecond;
    // without the rounding, 10 s away could read as 10.000000000001.
    const double away = std::round((now - _timeStartPause) * 1e6) / 1e6;
    // The comparison is strict: with the default of 10, exactly 10 s away shows nothing and 10.5 s
    // does.
    if (away > TimeShowAOA() && isCanShowAOAWhenBackToGame) ShowAdIfReady();
}
