/*
 * Ties a screen's banner and backing panel to one answer: whether a web probe succeeded and ads
 * are allowed. Enabling and starting each launch a probe through CheckBanner, and its callback
 * sets the panel and the banner together. Disabling hides both and raises probe_, which makes
 * answers still under way stale.
 */
#include "game/services/show_banner.h"

#include "engine/core/world.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"

eng::Ref<ShowBanner> ShowBanner::instance;

TRAPLINE_REGISTER(ShowBanner) {
    t.field("panelBlack", &ShowBanner::panelBlack);
    t.method("CheckBanner", &ShowBanner::CheckBanner);
}

void ShowBanner::onEnable() { CheckBanner(); }

void ShowBanner::start() {
    instance = this;
    CheckBanner();
}

void ShowBanner::onDisable() {
    // A screen that closes takes its banner along (an answer still on its way is dropped).
    ++probe_;
    CheckMask(false);
    if (IronSourceBridge* bridge = IronSourceBridge::instance.get()) bridge->HiddenBanner();
}

void ShowBanner::onDestroy() {
    CheckMask(false);
    if (IronSourceBridge* bridge = IronSourceBridge::instance.get()) bridge->HiddenBanner();
}

void ShowBanner::CheckBanner() {
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) return;
    // Captured by value: a probe begun at 0 finds probe_ at 1 once the screen has closed, and its
    // answer is dropped.
    const uint64_t probe = probe_;
    eng::Ref<ShowBanner> self(this);
    IsConnected(hub->settings().probeAddress, [self, probe](bool connected) {
        if (!self || self->probe_ != probe) return;
        const bool show = connected && VelkoBridge::CanShowAd() == 1;
        self->CheckMask(show);
        if (IronSourceBridge* bridge = IronSourceBridge::instance.get()) {
            if (show) bridge->ShowBanner();
            else bridge->HiddenBanner();
        }
    });
}

void ShowBanner::IsConnected(const std::string& address, std::function<void(bool)> done) {
    ServiceHub* hub = ServiceHub::of(world());
    // Without a hub, done is never called.
    if (!hub) return;
    hub->services().webFetch().get(address, [done = std::move(done)](const platform::WebResponse& response) {
        // A successful response with an empty body counts as offline.
        done(response.ok && !response.body.empty());
    });
}

void ShowBanner::CheckMask(bool flag) {
    if (eng::GameObject* panel = panelBlack.get()) panel->setActive(flag);
}
