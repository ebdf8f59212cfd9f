// The consent step: the consent form when consent is required, what an earlier
// run left, and errors that still end the step.
#include "game/services/gdpr_script.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using platform::PresentationKind;

class ConsentTest : public ServicesTest {
protected:
    GDPRScript& gdpr() { return *velko().gdpr; }
    platform::ServiceSettings consentSettings(bool required, bool fails = false) {
        platform::ServiceSettings s = quietSettings(dir);
        s.consent.required = required;
        s.consent.updateFails = fails;
        return s;
    }
};

TEST_F(ConsentTest, RequiredConsentShowsTheFormOnceAndIsRememberedByTheNextRun) {
    boot(consentSettings(true));
    frame();
    // Nothing known before the first update answers.
    EXPECT_TRUE(eng::log::recentContains("Not GDPR require"));
    EXPECT_FALSE(velko().isHaveGDPR);
    ASSERT_TRUE(framesUntil([&] { return gdpr().ShowGDPRPopupDone; }, 600));
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 1);
    EXPECT_EQ(hub->services().consent().consentStatus(), platform::ConsentStatus::Obtained);
    world.reset();

    eng::log::clearRecent();
    boot(consentSettings(true));
    frame();
    EXPECT_TRUE(eng::log::recentContains("GDPR require"));
    EXPECT_FALSE(eng::log::recentContains("Not GDPR require"));
    EXPECT_TRUE(velko().isHaveGDPR);
    ASSERT_TRUE(framesUntil([&] { return gdpr().ShowGDPRPopupDone; }, 600));
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 0);  // already given
}

TEST_F(ConsentTest, ATestRequestInTheEeaRequiresConsentWhateverTheSettingSays) {
    boot(consentSettings(false), /*withObjects=*/false);
    eng::Loader loader(*world);
    auto prefab = loader.loadTemplate("Services");
    eng::GameObject* services = world->instantiate(*prefab);
    services->transform().find("VelkoBridge")->gameObject().getComponent<GDPRScript>()->test = true;
    ASSERT_TRUE(framesUntil([&] { return gdpr().ShowGDPRPopupDone; }, 600));
    EXPECT_TRUE(eng::log::recentContains("Consent: debug geography eea"));
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 1);
}

TEST_F(ConsentTest, AFailedUpdateIsLoggedAndTheStepStillEnds) {
    boot(consentSettings(true, /*fails=*/true));
    ASSERT_TRUE(framesUntil([&] { return gdpr().ShowGDPRPopupDone; }, 600));
    EXPECT_TRUE(eng::log::recentContains("Consent information update failed"));
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 0);
}

TEST_F(ConsentTest, ClosingTheFormEarlyEndsTheStepWithoutWaitingForTheAnswer) {
    boot(consentSettings(true));
    hub->closePresentation();  // the next presentation is dismissed as soon as it shows
    const double before = clock.seconds();
    ASSERT_TRUE(framesUntil([&] { return gdpr().ShowGDPRPopupDone; }, 600));
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 1);
    EXPECT_LT(clock.seconds() - before, 1.5);  // not the 3 s the player takes to answer
}

}  // namespace
}  // namespace services_test
