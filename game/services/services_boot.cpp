// Puts the platform's service clients into every world the program builds,
// and the long-lived service objects into every run whose first scene does not
// bring them (a run started with --scene Game, the engine demo), so any scene
// can be played alone. Adds the input script's "close ad" ("background" is the
// app lifecycle's, which the hub listens to).
#include "engine/core/boot.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/input/input_script.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"
#include "game/services/window_presenter.h"

namespace {

constexpr const char* kServicesTemplate = "Services";

std::filesystem::path settingsFile(eng::World& world, const eng::BootOptions& options) {
    if (auto it = options.extra.find("services"); it != options.extra.end()) return it->second;
    return world.assets().contentDir / "settings" / (options.headless ? "services.headless.json" : "services.json");
}

// The first scene copies the services template among its top-level objects.
// The scene's file read here is the one its load then builds; a bad one is
// reported by the load.
bool sceneBringsServices(eng::World& world, const std::string& scene) {
    if (scene.empty()) return false;
    std::shared_ptr<const nlohmann::json> kept;
    try {
        kept = eng::Loader(world).sceneDocument(scene);
    } catch (const eng::LoadError&) {
        return false;
    }
    const nlohmann::json& doc = *kept;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return false;
    for (const auto& o : doc["objects"])
        if (o.is_object() && o.value("template", std::string()) == kServicesTemplate) return true;
    return false;
}

const char* kindName(platform::PresentationKind kind) {
    switch (kind) {
        case platform::PresentationKind::Interstitial: return "interstitial";
        case platform::PresentationKind::RewardedVideo: return "rewardedVideo";
        case platform::PresentationKind::AppOpenAd: return "appOpenAd";
        case platform::PresentationKind::ConsentForm: return "consentForm";
        case platform::PresentationKind::PrivacyOptionsForm: return "privacyOptionsForm";
    }
    return "?";
}

const bool kBooted = [] {
    eng::boot::addOption("services", "FILE service settings (default content/settings/services.json; headless: services.headless.json)");
    eng::boot::addHook(40, "services", [](eng::World& world, const eng::BootOptions& options) {
        if (world.system<ServiceHub>()) return;
        const platform::ServiceSettings settings = platform::ServiceSettings::load(settingsFile(world, options));
        // In a window ads and forms are drawn; headless they play out on the virtual clock.
        std::unique_ptr<platform::FullscreenPresenter> presenter;
        if (!options.headless && eng::boot::windowLoop()) presenter = std::make_unique<WindowPresenter>(world);
        world.addSystem(std::make_unique<ServiceHub>(world, settings, options.dataDir, std::move(presenter)));
    });
    eng::boot::addHook(60, "service objects", [](eng::World& world, const eng::BootOptions& options) {
        if (sceneBringsServices(world, options.scene)) return;
        eng::Loader loader(world);
        world.instantiate(*loader.loadTemplate(kServicesTemplate));
    });

    eng::InputScript::addAction(
        "close", {[](const std::vector<std::string>& args) -> std::string {
                      return args.size() == 1 && args[0] == "ad" ? std::string() : "close takes 'ad'";
                  },
                  [](eng::World& world, const eng::ScriptLine&) {
                      if (ServiceHub* hub = ServiceHub::of(world)) hub->closePresentation();
                  }});

    eng::boot::addSummaryField([](eng::World& world, nlohmann::json& j) {
        ServiceHub* hub = ServiceHub::of(world);
        if (!hub) return;
        nlohmann::json shown = nlohmann::json::object();
        for (auto kind : {platform::PresentationKind::Interstitial, platform::PresentationKind::RewardedVideo,
                          platform::PresentationKind::AppOpenAd, platform::PresentationKind::ConsentForm,
                          platform::PresentationKind::PrivacyOptionsForm})
            shown[kindName(kind)] = hub->shown(kind);
        nlohmann::json s = nlohmann::json::object();
        s["shown"] = std::move(shown);
        s["bannerVisible"] = hub->services().adMediation().bannerVisible();
        s["remoteSettings"] = platform::toString(hub->services().remoteSettings().info().status);
        s["consent"] = platform::toString(hub->services().consent().consentStatus());
        s["canShowAd"] = VelkoBridge::CanShowAd();
        s["timeShowAdsSpam"] = VelkoBridge::TimeShowAdsSpam();
        if (VelkoBridge* bridge = VelkoBridge::instance.get()) {
            s["isHaveGDPR"] = bridge->isHaveGDPR;
            s["appOpenAdHeld"] = bridge->appOpenAd != nullptr;
        }
        if (IronSourceBridge* iron = IronSourceBridge::instance.get()) s["lastInterstitialAt"] = iron->lastTimeShowAd;
        j["services"] = std::move(s);
    });
    return true;
}();

}  // namespace
