/*
 * Decides whether an ad may be asked for and leaves the showing to the adapter in iron.
 * Interstitials must pass the CanShowAd switch and the game-time gap, the banner only the switch,
 * and rewarded videos neither. A shown interstitial stamps lastTimeShowAd, which starts the next
 * gap. Without an adapter the show requests return false or do nothing.
 */
#include "game/services/iron_source_bridge.h"

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/play_clock.h"
#include "game/services/iron_source_manager.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"

eng::Ref<IronSourceBridge> IronSourceBridge::instance;

TRAPLINE_REGISTER(IronSourceBridge) {
    t.field("iron", &IronSourceBridge::iron);
    t.method("ShowBanner", &IronSourceBridge::ShowBanner);
    t.method("HiddenBanner", &IronSourceBridge::HiddenBanner);
    t.method("ShowInterTest", &IronSourceBridge::ShowInterTest);
    t.method("ShowRewardTest", &IronSourceBridge::ShowRewardTest);
}

float IronSourceBridge::TimeShowAds() { return eng::KeyValueStore::current().getFloat("Iron_TimeShowAds", 45); }
void IronSourceBridge::TimeShowAds(float value) { eng::KeyValueStore::current().setFloat("Iron_TimeShowAds", value); }

void IronSourceBridge::onCreate() {
    // A second bridge, for instance from loading the first scene again, destroys its whole game
    // object and returns before it can replace the instance.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    keepAcrossScenes(gameObject());
}

// With a gap of 45 and the last ad at 100, a clock of 144 refuses and 145 allows. As
// lastTimeShowAd starts at 0, the first interstitial has to wait for the clock to reach 45 too.
bool IronSourceBridge::gapAllows() const {
    // Game time: it stands still while the time scale is 0 (slowed play counts at full speed).
    return PlayClock::now(world()) - lastTimeShowAd >= TimeShowAds();
}

bool IronSourceBridge::ShowInterAdsIron(Continuation onClose) {
    if (VelkoBridge::CanShowAd() != 1 || !gapAllows()) return false;
    IronSourceManager* adapter = iron.get();
    if (!adapter || !adapter->ShowInterstitial(std::move(onClose))) return false;
    // Stamped only after the adapter has shown the ad, so a refused attempt does not lengthen the
    // wait. The gap counts from the showing, not from the close.
    lastTimeShowAd = PlayClock::now(world());
    return true;
}

bool IronSourceBridge::CheckShowAds() {
    // The same tests as in ShowInterAdsIron, which repeats them, so a true here is no promise for
    // a later call.
    if (VelkoBridge::CanShowAd() != 1 || !gapAllows()) return false;
    IronSourceManager* adapter = iron.get();
    return adapter && adapter->isReadyInter();
}

bool IronSourceBridge::ShowRewarAdsIron(Continuation onCompleted, Continuation onFailed) {
    IronSourceManager* adapter = iron.get();
    return adapter && adapter->ShowReward(std::move(onCompleted), std::move(onFailed));
}

void IronSourceBridge::ShowBanner() {
    if (VelkoBridge::CanShowAd() != 1) return;
    if (IronSourceManager* adapter = iron.get()) adapter->ShowBanner();
}

void IronSourceBridge::HiddenBanner() {
    // Hiding ignores CanShowAd, so a banner already on screen can be removed after the switch goes
    // off.
    if (IronSourceManager* adapter = iron.get()) adapter->HiddenBanner();
}

void IronSourceBridge::ShowInterTest() { ShowInterAdsIron(); }

void IronSourceBridge::ShowRewardTest() {
    if (IronSourceManager* adapter = iron.get()) adapter->ShowReward({}, {});
}
