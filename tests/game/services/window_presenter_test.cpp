// Full-screen ads and consent forms in a window: drawn over the frozen game,
// closed by their button or by their time, on their own loop.
#include "game/services/window_presenter.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/app/window_host.h"
#include "engine/core/boot.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "game/services/gdpr_script.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using platform::PresentationKind;

class WindowPresenterTest : public ServicesTest {
protected:
    std::unique_ptr<eng::WindowHost> host;
    WindowPresenter* window = nullptr;
    eng::Renderer* renderer = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    void TearDown() override {
        world.reset();
        host.reset();
        ServicesTest::TearDown();
    }
    void bootWindowed(platform::ServiceSettings s) {
        world = std::make_unique<eng::World>(clock);
        world->addSystem(std::make_unique<eng::Input>());
        renderer = &eng::installRenderer(*world, 640, 360);
        auto presenter = std::make_unique<WindowPresenter>(*world);
        window = presenter.get();
        hub = world->addSystem(std::make_unique<ServiceHub>(*world, s, dir.path(), std::move(presenter)));
        eng::BootOptions o;
        o.screenWidth = 640;
        o.screenHeight = 360;
        host = std::make_unique<eng::WindowHost>(o);
        ASSERT_TRUE(host->ok()) << SDL_GetError();
        ASSERT_TRUE(host->pump(*world));
        eng::Loader loader(*world);
        world->instantiate(*loader.loadTemplate("Services"));
    }
    /// A left click at a point in UI units, queued for the window's next pump.
    void clickAt(eng::Vec2 ui) {
        int w = 0, h = 0;
        SDL_GetWindowSize(host->window(), &w, &h);
        const float k = static_cast<float>(h) / eng::kUIHeight;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(host->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(w * 0.5f + ui.x * k);
        e.button.y = static_cast<int>(h * 0.5f - ui.y * k);
        SDL_PushEvent(&e);
    }
    /// Red, green and blue of what the renderer draws now, at a point in UI units.
    std::array<int, 3> colourAt(eng::Vec2 ui) {
        SDL_Surface* s = renderer->drawOffscreen(*world);
        const float k = static_cast<float>(s->h) / eng::kUIHeight;
        const int x = static_cast<int>(s->w * 0.5f + ui.x * k), y = static_cast<int>(s->h * 0.5f - ui.y * k);
        SDL_LockSurface(s);
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        uint8_t r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return {r, g, b};
    }
};

TEST_F(WindowPresenterTest, AnAdRunsItsOwnLoopOverTheFrozenGameUntilItsTimeIsUp) {
    bootWindowed(quietSettings(dir));
    seconds(46);
    int overlayFrames = 0;
    std::array<int, 3> drawn{};
    window->onFrame = [&] {
        if (overlayFrames++ == 0) drawn = colourAt({-300, 200});
    };
    int closes = 0;
    const double clockBefore = clock.seconds();
    const double gameBefore = world->time().timeExact();
    ASSERT_TRUE(ironBridge().ShowInterAdsIron({[&] { ++closes; }}));
    // It has run and closed inside the call: 5 s of its own frames, none of the game's.
    EXPECT_FALSE(window->presenting());
    EXPECT_NEAR(clock.seconds() - clockBefore, 5.0, 2.0 / 60);
    EXPECT_NEAR(overlayFrames, 300, 2);
    EXPECT_EQ(world->time().timeExact(), gameBefore);
    EXPECT_LT(drawn[0], 40);  // the ad covers the game in its dark colour
    EXPECT_EQ(closes, 0);
    frame();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(hub->shown(PresentationKind::Interstitial), 1);
}

TEST_F(WindowPresenterTest, TheCloseButtonEndsARewardedVideoEarlyAndItStillCompletes) {
    bootWindowed(quietSettings(dir));
    seconds(2);
    int completed = 0, failed = 0;
    int overlayFrames = 0;
    window->onFrame = [&] {
        // Two frames in, the player taps the ad, then its close button.
        if (++overlayFrames == 2) {
            clickAt({0, 0});
            clickAt(window->button().center);
        }
    };
    ASSERT_TRUE(ironBridge().ShowRewarAdsIron({[&] { ++completed; }}, {[&] { ++failed; }}));
    EXPECT_FALSE(window->presenting());
    EXPECT_EQ(overlayFrames, 2);
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(eng::log::recentContains("RewardedVideo Clicked"));
}

TEST_F(WindowPresenterTest, TheConsentFormIsADialogAnsweredByItsButton) {
    platform::ServiceSettings s = quietSettings(dir);
    s.consent.required = true;
    bootWindowed(s);
    std::array<int, 3> drawn{};
    int overlayFrames = 0;
    window->onFrame = [&] {
        if (++overlayFrames == 1) {
            drawn = colourAt({-330, -60});  // inside the panel, clear of its text
            clickAt(window->button().center);
        }
    };
    ASSERT_TRUE(framesUntil([&] { return velko().gdpr->ShowGDPRPopupDone; }, 600));
    EXPECT_EQ(overlayFrames, 1);
    EXPECT_GT(drawn[0], 200);  // the dialog's light panel
    EXPECT_EQ(hub->services().consent().consentStatus(), platform::ConsentStatus::Obtained);
    EXPECT_EQ(hub->shown(PresentationKind::ConsentForm), 0);  // counted only headless
}

}  // namespace
}  // namespace services_test
