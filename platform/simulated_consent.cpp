/*
 * Tracks whether consent is required and whether the player has given an answer, and runs the
 * forms through the shared presenter. An update settles the requirement and status after a delay,
 * and closing the consent form marks the consent as obtained; both changes are written to the
 * state file that the constructor reads back. Completions are queued, and dropped if the client is
 * gone by then. An update has to succeed before the consent form can show, while the privacy form
 * just needs the requirement to be Required.
 */
#include "platform/simulated_consent.h"

#include <fstream>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace platform {
namespace {

// consent.json spells the statuses as toString() does.
template <class Enum>
Enum fromWord(const std::string& word, std::initializer_list<Enum> all, Enum fallback) {
    for (Enum e : all) {
        if (word == toString(e)) return e;
    }
    return fallback;
}

}  // namespace

SimulatedConsent::SimulatedConsent(const eng::Clock& clock, const ConsentSettings& settings,
                                   FullscreenPresenter& presenter, std::filesystem::path dataDir)
    : settings_(settings), presenter_(presenter),
      stateFile_(dataDir.empty() ? std::filesystem::path() : dataDir / "consent.json"),
      events_(clock, /*deliverOnCaller=*/true) {
    if (stateFile_.empty()) return;
    std::ifstream in(stateFile_);
    if (!in) return;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // A damaged file only means asking again.
    if (!doc.is_object()) return;
    // These values come from an earlier run. updated_ stays false, so the consent form still waits
    // for an update, but showPrivacyOptionsForm() can already work from them.
    requirement_ = fromWord(doc.value("privacyOptions", std::string()),
                            {PrivacyOptionsRequirement::Required, PrivacyOptionsRequirement::NotRequired},
                            PrivacyOptionsRequirement::Unknown);
    status_ = fromWord(doc.value("consent", std::string()),
                       {ConsentStatus::Required, ConsentStatus::NotRequired, ConsentStatus::Obtained},
                       ConsentStatus::Unknown);
}

void SimulatedConsent::save() const {
    if (stateFile_.empty()) return;
    std::ofstream out(stateFile_, std::ios::trunc);
    out << nlohmann::json{{"privacyOptions", toString(requirement_)}, {"consent", toString(status_)}}.dump() << '\n';
    if (!out) eng::log::warning("Consent: cannot write " + stateFile_.string());
}

void SimulatedConsent::later(double delay, Completion done, std::optional<ConsentError> error) {
    const std::weak_ptr<char> alive = alive_;
    events_.schedule(delay, [alive, done = std::move(done), error](double) {
        if (!alive.expired() && done) done(error);
    });
}

void SimulatedConsent::requestConsentInfoUpdate(const ConsentRequest& request, Completion done) {
    bool required = settings_.required;
    if (request.debug && request.debug->geography != DebugGeography::Disabled) {
        // A debug geography overrides the setting in both directions: Eea makes consent required,
        // and another one makes it not required even if the settings say it is.
        required = request.debug->geography == DebugGeography::Eea;
        eng::log::info(std::string("Consent: debug geography ") + toString(request.debug->geography) + " for " +
                       std::to_string(request.debug->testDeviceIds.size()) + " test device(s)");
    }
    const std::weak_ptr<char> alive = alive_;
    const bool fails = settings_.updateFails;
    events_.schedule(settings_.updateLatency, [this, alive, required, fails, done = std::move(done)](double) {
        if (alive.expired()) return;
        // A failure leaves updated_ and the restored or earlier values as they were.
        if (fails) {
            if (done) done(ConsentError{1, "Consent information update failed (simulated network error)"});
            return;
        }
        updated_ = true;
        requirement_ = required ? PrivacyOptionsRequirement::Required : PrivacyOptionsRequirement::NotRequired;
        if (!required) {
            status_ = ConsentStatus::NotRequired;
        } else if (status_ != ConsentStatus::Obtained) {
            status_ = ConsentStatus::Required;
        }
        save();
        if (done) done(std::nullopt);
    });
}

void SimulatedConsent::present(PresentationKind kind, Completion dismissed) {
    const std::weak_ptr<char> alive = alive_;
    // dismissed is copied here, not moved, because the refusal below still needs it. Closing the
    // privacy form leaves status_ as it is.
    auto closed = [this, alive, kind, dismissed](const PresentationResult&) {
        if (alive.expired()) return;
        if (kind == PresentationKind::ConsentForm) {
            status_ = ConsentStatus::Obtained;
            save();
        }
        later(0, dismissed, std::nullopt);
    };
    if (!presenter_.present({kind, settings_.formSeconds}, closed)) {
        later(0, std::move(dismissed), ConsentError{3, "Another full-screen ad or form is showing"});
    }
}

// When no form is needed, dismissed is still queued, without an error, so a caller can carry on
// from it whether or not the player was asked.
void SimulatedConsent::loadAndShowConsentFormIfRequired(Completion dismissed) {
    if (!updated_) {
        later(0, std::move(dismissed), ConsentError{2, "Consent information has not been updated"});
    } else if (status_ == ConsentStatus::Required) {
        present(PresentationKind::ConsentForm, std::move(dismissed));
    } else {
        later(0, std::move(dismissed), std::nullopt);
    }
}

void SimulatedConsent::showPrivacyOptionsForm(Completion dismissed) {
    if (requirement_ != PrivacyOptionsRequirement::Required) {
        later(0, std::move(dismissed), ConsentError{4, "Privacy options are not required"});
        return;
    }
    present(PresentationKind::PrivacyOptionsForm, std::move(dismissed));
}

}  // namespace platform
