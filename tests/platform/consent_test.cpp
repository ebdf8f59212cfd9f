/*
 * Walks the simulated consent client through its information update, the consent form and the
 * privacy options form. Each request takes a completion that is called from a later pump, after
 * the clock has moved far enough or the form has closed. The update has to succeed before a form
 * can be shown, and its result is stored in the data directory, where a later client finds it.
 */
#include "platform/simulated_consent.h"

#include <gtest/gtest.h>

#include "platform/headless_presenter.h"
#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

class ConsentTest : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    HeadlessPresenter presenter{clock};
    ConsentSettings settings;
    testing::ScratchDir data;

    // Records the outcome of one step: 0 not yet, 1 without error, 2 with one.
    struct Step {
        // Starting at 0 tells a completion that was never called from one that reported success.
        int outcome = 0;
        std::string error;
        // The completion points back at this Step, so the Step must live until the client has
        // called it.
        ConsentClient::Completion done() {
            return [this](const std::optional<ConsentError>& e) {
                outcome = e ? 2 : 1;
                error = e ? e->message : "";
            };
        }
    };
    void frame(ConsentClient& c, double seconds = 0) {
        clock.advance(seconds);
        c.pump();
    }
};

TEST_F(ConsentTest, RequiredConsentShowsTheFormAndIsRememberedByTheNextRun) {
    settings.required = true;
    {
        SimulatedConsent consent(clock, settings, presenter, data.path());
        Step update;
        consent.requestConsentInfoUpdate({}, update.done());
        // Read at once, the requirement is not known yet on a first run.
        EXPECT_EQ(consent.privacyOptionsRequirement(), PrivacyOptionsRequirement::Unknown);
        frame(consent, settings.updateLatency);
        EXPECT_EQ(update.outcome, 1);
        EXPECT_EQ(consent.privacyOptionsRequirement(), PrivacyOptionsRequirement::Required);
        EXPECT_EQ(consent.consentStatus(), ConsentStatus::Required);

        Step form;
        consent.loadAndShowConsentFormIfRequired(form.done());
        // The form is on screen as soon as it is requested; its completion waits for the frame
        // after it closes.
        ASSERT_TRUE(presenter.presenting());
        EXPECT_EQ(presenter.current()->kind, PresentationKind::ConsentForm);
        presenter.closeNow();  // "close ad" closes the form too
        frame(consent);
        EXPECT_EQ(form.outcome, 1);
        EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);

        Step options;
        consent.showPrivacyOptionsForm(options.done());
        EXPECT_EQ(presenter.current()->kind, PresentationKind::PrivacyOptionsForm);
        presenter.runToEnd();
        frame(consent);
        EXPECT_EQ(options.outcome, 1);
        // Only the second form adds time, because closeNow() ended the first without moving the
        // clock.
        EXPECT_DOUBLE_EQ(clock.seconds(), settings.updateLatency + settings.formSeconds);
    }
    // This client makes no request and is never pumped, so both answers can only come from what
    // the earlier one stored.
    SimulatedConsent nextRun(clock, settings, presenter, data.path());
    EXPECT_EQ(nextRun.privacyOptionsRequirement(), PrivacyOptionsRequirement::Required);
    EXPECT_EQ(nextRun.consentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentTest, FailuresAndFormsThatAreNotNeededReportThroughTheirContinuations) {
    settings.updateFails = true;
    SimulatedConsent failing(clock, settings, presenter, {});
    Step update, form, options;
    failing.requestConsentInfoUpdate({}, update.done());
    frame(failing, settings.updateLatency);
    EXPECT_EQ(update.outcome, 2);
    EXPECT_FALSE(update.error.empty());
    // After a failed update both form requests end with an error and put nothing on screen.
    failing.loadAndShowConsentFormIfRequired(form.done());
    failing.showPrivacyOptionsForm(options.done());
    frame(failing);
    EXPECT_EQ(form.outcome, 2);
    EXPECT_EQ(options.outcome, 2);
    EXPECT_FALSE(presenter.presenting());

    settings.updateFails = false;
    SimulatedConsent notRequired(clock, settings, presenter, {});
    Step update2, form2;
    notRequired.requestConsentInfoUpdate({}, update2.done());
    frame(notRequired, settings.updateLatency);
    notRequired.loadAndShowConsentFormIfRequired(form2.done());
    frame(notRequired);
    // No form being needed counts as success, unlike the failed update above.
    EXPECT_EQ(form2.outcome, 1);
    EXPECT_FALSE(presenter.presenting());
    EXPECT_EQ(notRequired.privacyOptionsRequirement(), PrivacyOptionsRequirement::NotRequired);
}

TEST_F(ConsentTest, ADebugGeographyDecidesTheRequirement) {
    for (const auto& [geography, expected] :
         {std::pair{DebugGeography::Eea, PrivacyOptionsRequirement::Required},
          std::pair{DebugGeography::NotEea, PrivacyOptionsRequirement::NotRequired}}) {
        SCOPED_TRACE(toString(geography));
        // The setting is made the opposite of the expected result: false for Eea, which must give
        // Required, and true for NotEea, which must give NotRequired. A client that ignored the
        // debug geography would fail both.
        settings.required = geography == DebugGeography::NotEea;  // the debug geography wins
        SimulatedConsent consent(clock, settings, presenter, {});
        ConsentRequest request;
        request.debug = ConsentDebugSettings{geography, {"TEST-DEVICE"}};
        // No completion is passed; the update must still take effect.
        consent.requestConsentInfoUpdate(request, nullptr);
        frame(consent, settings.updateLatency);
        EXPECT_EQ(consent.privacyOptionsRequirement(), expected);
    }
}

}  // namespace
}  // namespace platform
