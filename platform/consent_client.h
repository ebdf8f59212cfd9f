#pragma once
// The privacy-consent client of the mobile advertising service: asks whether
// consent is needed, shows the consent form and the privacy-options form.
// Its continuations run on the main thread, from pump().
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Geography a debug request pretends the device is in.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceIds;
};

struct ConsentRequest {
    bool underAgeOfConsent = false;
    /// Present only in test runs.
    std::optional<ConsentDebugSettings> debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

enum class PrivacyOptionsRequirement { Unknown, Required, NotRequired };
enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

class ConsentClient {
public:
    /// Carries the error, if the step failed.
    using Completion = std::function<void(const std::optional<ConsentError>&)>;
    virtual ~ConsentClient() = default;
    /// Asynchronous: `done` runs from a later pump(), with an error when the update failed.
    virtual void requestConsentInfoUpdate(const ConsentRequest& request, Completion done) = 0;
    /// The status known now (Unknown before the first successful update).
    virtual PrivacyOptionsRequirement privacyOptionsRequirement() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    /// Shows the consent form when consent is required; `dismissed` runs when
    /// it closes, or at once (next pump) when no form is needed.
    virtual void loadAndShowConsentFormIfRequired(Completion dismissed) = 0;
    /// Shows the privacy-options form; `dismissed` carries an error when the
    /// options are not required or the form could not be shown.
    virtual void showPrivacyOptionsForm(Completion dismissed) = 0;
    /// Main thread, once a frame: runs the continuations that are due.
    virtual void pump() = 0;
};

const char* toString(DebugGeography geography);
const char* toString(PrivacyOptionsRequirement requirement);
const char* toString(ConsentStatus status);

}  // namespace platform
