/*
 * Runs the consent step as a chain of callbacks: CallGDPR requests an information update,
 * OnConsentInfoUpdated asks for the form if one is required, and InitADS marks the step finished.
 * An error at either stage is logged and the chain still reaches InitADS. Each callback holds a
 * Ref to the component and tests it, since the answer can come after the component is gone.
 */
#include "game/services/gdpr_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"

TRAPLINE_REGISTER(GDPRScript) {
    t.field("test", &GDPRScript::test);
    // InitADS is scheduled through invoke by this name, so the string here and those in the invoke
    // calls must stay equal.
    t.method("CallGDPR", &GDPRScript::CallGDPR);
    t.method("InitADS", &GDPRScript::InitADS);
}

namespace {
std::string describe(const platform::ConsentError& e) { return e.message + " (code " + std::to_string(e.code) + ")"; }
}  // namespace

void GDPRScript::CallGDPR() {
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) return;
    platform::AppOpenAdClient& ads = hub->services().appOpenAds();
    ads.setRaiseEventsOnMainThread(true);
    ads.setPauseAppWhileAdShows(true);

    platform::ConsentRequest request;
    request.underAgeOfConsent = false;
    // Without the test switch the request carries no debug settings, whatever the hub's settings
    // hold.
    if (test) {
        const platform::ConsentSettings& s = hub->settings().consent;
        request.debug = platform::ConsentDebugSettings{s.debugGeography, s.testDevices};
    }
    platform::ConsentClient& consent = hub->services().consent();
    eng::Ref<GDPRScript> self(this);
    consent.requestConsentInfoUpdate(request, [self](const std::optional<platform::ConsentError>& error) {
        if (self) self->OnConsentInfoUpdated(error);
    });

    // Read at once, before the update answers: what an earlier run left, if anything.
    const bool required = consent.privacyOptionsRequirement() == platform::PrivacyOptionsRequirement::Required;
    if (VelkoBridge* bridge = VelkoBridge::instance.get()) bridge->isHaveGDPR = required;
    eng::log::info(required ? "GDPR require" : "Not GDPR require");
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<platform::ConsentError>& error) {
    if (error) {
        eng::log::error(describe(*error));
        // A failed update skips the form but still finishes the step, after a delay of one frame's
        // length.
        invoke("InitADS", time().deltaTime());
        return;
    }
    ServiceHub* hub = ServiceHub::of(world());
    if (!hub) return;
    eng::Ref<GDPRScript> self(this);
    hub->services().consent().loadAndShowConsentFormIfRequired(
        [self](const std::optional<platform::ConsentError>& formError) {
            if (!self) return;
            // Scheduled before the error is looked at, so the step ends the same way whether or
            // not the form failed.
            self->invoke("InitADS", self->time().deltaTime());
            if (formError) eng::log::error(describe(*formError));
        });
}

void GDPRScript::InitADS() { ShowGDPRPopupDone = true; }
