// The boot hooks, as the runner applies them: any first scene gets the service
// clients and the long-lived objects, and the input script drives the app's
// background state and the full-screen ads.
#include "engine/core/boot.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

class ServicesBootTest : public ServicesTest {
protected:
    /// What the runner does for a headless run, with `script` as input.
    void bootLikeTheRunner(const std::string& script, const std::string& scene = "Game") {
        world = std::make_unique<eng::World>(clock);
        auto* input = world->addSystem(std::make_unique<eng::Input>());
        auto lines = std::make_unique<eng::InputScript>(eng::InputScript::parse(script, "input.txt"));
        lines->bind(*input);
        world->addSystem(std::move(lines));
        eng::BootOptions o;
        o.headless = true;
        o.dataDir = dir.path();
        o.scene = scene;
        eng::boot::runHooks(*world, o);
        hub = ServiceHub::of(*world);
    }
};

TEST_F(ServicesBootTest, AnySceneGetsTheServicesAndTheScriptDrivesBackgroundAndAds) {
    // At 2 s the app goes away for 11 s: the return shows the app-open ad, which
    // the player closes at once. At 5 s it goes away for 5 s: nothing shows.
    bootLikeTheRunner("120 background 11\n"
                      "120 close ad\n"
                      "300 background 5\n");
    ASSERT_TRUE(hub);
    ASSERT_TRUE(VelkoBridge::instance);
    ASSERT_TRUE(IronSourceBridge::instance);
    // Persistent: a scene load keeps them.
    world->replaceScene("Game", {});
    ASSERT_TRUE(VelkoBridge::instance);
    ASSERT_TRUE(IronSourceBridge::instance);

    frames(600);
    EXPECT_EQ(hub->shown(platform::PresentationKind::AppOpenAd), 1);
    EXPECT_EQ(hub->shown(platform::PresentationKind::Interstitial), 0);
    // 10 s of frames and 16 s away: the clock ran on without the game.
    EXPECT_NEAR(clock.seconds(), 10 + 16, 1e-6);
    EXPECT_NEAR(world->time().timeExact(), 10, 1e-6);
    // The shipped headless settings: remote values from a file, the probe too.
    EXPECT_EQ(hub->services().remoteSettings().info().status, platform::LastFetchStatus::Success);
    const nlohmann::json summary = eng::boot::summary(*world);
    ASSERT_TRUE(summary.contains("services")) << summary.dump();
    EXPECT_EQ(summary["services"]["shown"]["appOpenAd"], 1);
    EXPECT_EQ(summary["services"]["remoteSettings"], "Success");
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front()["name"], "app_open");
}

TEST_F(ServicesBootTest, TheScriptsServiceLinesAreChecked) {
    EXPECT_NO_THROW(eng::InputScript::parse("1 background 2.5\n2 close ad\n", "ok.txt"));
    for (const char* bad : {"1 background\n", "1 background -3\n", "1 background soon\n", "1 close\n",
                            "1 close form\n"}) {
        EXPECT_THROW(eng::InputScript::parse(bad, "bad.txt"), eng::ScriptError) << bad;
    }
}

}  // namespace
}  // namespace services_test
