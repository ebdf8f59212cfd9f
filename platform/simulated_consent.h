#pragma once
// Consent run against the settings: whether consent is required, whether the
// update fails, how long the player takes to answer a form. A debug request
// with a geography decides the requirement (this build counts as a test
// device). The answer is kept in DATA/consent.json, so a later run knows the
// requirement before its own update completes, as on a phone.
#include <filesystem>
#include <memory>

#include "engine/core/clock.h"
#include "platform/consent_client.h"
#include "platform/delivery_worker.h"
#include "platform/fullscreen_presenter.h"
#include "platform/service_settings.h"

namespace platform {

class SimulatedConsent final : public ConsentClient {
public:
    /// `dataDir` empty: nothing is kept between runs.
    SimulatedConsent(const eng::Clock& clock, const ConsentSettings& settings, FullscreenPresenter& presenter,
                     std::filesystem::path dataDir);

    void requestConsentInfoUpdate(const ConsentRequest& request, Completion done) override;
    PrivacyOptionsRequirement privacyOptionsRequirement() const override { return requirement_; }
    ConsentStatus consentStatus() const override { return status_; }
    void loadAndShowConsentFormIfRequired(Completion dismissed) override;
    void showPrivacyOptionsForm(Completion dismissed) override;
    void pump() override { events_.pump(); }

private:
    void later(double delay, Completion done, std::optional<ConsentError> error);
    void present(PresentationKind kind, Completion dismissed);
    void save() const;

    const ConsentSettings settings_;
    FullscreenPresenter& presenter_;
    const std::filesystem::path stateFile_;
    // Main thread only: the update's outcome is applied from pump().
    PrivacyOptionsRequirement requirement_ = PrivacyOptionsRequirement::Unknown;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    DeliveryWorker events_;
};

}  // namespace platform
