/*
 * Shows a presentation from a nested loop: start() sets the end time, then pumps the window, reads
 * input, renders and paces frames until the time runs out, a press closes it or the window goes
 * away, and reports the result through finish(). Drawing comes from the other side: the render
 * pass registered at the bottom finds the presenter through the service hub and calls draw(). Loop
 * and picture share endsAt_ and button(), so the countdown and the hit area agree with what is on
 * screen. The world's clock decides when the time is up.
 */
#include "game/services/window_presenter.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/app/window_host.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "game/services/service_hub.h"

namespace {

using platform::PresentationKind;

constexpr double kFrame = 1.0 / 60;

// Half the screen's width in UI units. The height is fixed at kUIHeight, so the width follows from
// the aspect ratio; the max() avoids a division by zero at height 0.
float screenHalfWidth(const eng::World& world) {
    const eng::ScreenSize s = eng::screenSize(world);
    return eng::kUIHeight * 0.5f * static_cast<float>(s.width) / static_cast<float>(std::max(1, s.height));
}

const char* title(PresentationKind kind) {
    switch (kind) {
        case PresentationKind::Interstitial: return "Interstitial";
        case PresentationKind::RewardedVideo: return "Rewarded video";
        case PresentationKind::AppOpenAd: return "App-open ad";
        case PresentationKind::ConsentForm: return "Your privacy";
        case PresentationKind::PrivacyOptionsForm: return "Privacy options";
    }
    return "";
}

// Pixels of the picture for a point or a size in UI units.
struct ToPixels {
    // Pixels per UI unit, then the picture's centre in pixels. The scale comes from the height
    // alone and serves both axes, so shapes keep their proportions at any width.
    float ppu, cx, cy;
    explicit ToPixels(const eng::Painter& p)
        : ppu(static_cast<float>(p.height()) / eng::kUIHeight), cx(p.width() * 0.5f), cy(p.height() * 0.5f) {}
    // Flips y, which grows upwards in UI units and downwards in pixels, so the upper edge comes
    // from center.y + half.y. With ppu 2 and the centre at (960, 540), a box at {0, -120} with
    // half {150, 42} becomes 660, 696, 1260, 864.
    eng::PixelRect rect(eng::Vec2 center, eng::Vec2 half) const {
        return {cx + (center.x - half.x) * ppu, cy - (center.y + half.y) * ppu, cx + (center.x + half.x) * ppu,
                cy - (center.y - half.y) * ppu};
    }
    eng::Vec2 point(eng::Vec2 ui) const { return {cx + ui.x * ppu, cy - ui.y * ppu}; }
};

void text(eng::Painter& painter, const ToPixels& px, const std::string& s, eng::Vec2 at, float size, eng::Color color,
          int wrapUnits = 0) {
    eng::TextRequest r;
    r.text = s;
    // Whole pixels with a floor of 8: size 20 at ppu 0.3 would give 6 and becomes 8.
    r.pixelSize = std::max(8, static_cast<int>(std::lround(size * px.ppu)));
    r.color = color;
    r.wrapWidth = static_cast<int>(static_cast<float>(wrapUnits) * px.ppu);
    const eng::TextImage img = painter.text(r);
    if (!img.texture) return;
    const eng::Vec2 c = px.point(at);
    painter.drawText(img, c.x - img.width * 0.5f, c.y - img.height * 0.5f, 1);
}

}  // namespace

bool WindowPresenter::Box::contains(eng::Vec2 p) const {
    return std::fabs(p.x - center.x) <= half.x && std::fabs(p.y - center.y) <= half.y;
}

// This one test picks the layout, the button's place and whether presses beside the button count
// as clicks.
bool WindowPresenter::isForm() const { return current() && !platform::sendsAppToBackground(current()->kind); }

double WindowPresenter::remaining() const {
    return presenting() ? std::max(0.0, endsAt_ - world_.clock().seconds()) : 0.0;
}

// An ad's button hangs on the top right corner, with 24 units (64 - 40) between it and the edges.
// The screen size is read on each call, so the button follows a resized window.
WindowPresenter::Box WindowPresenter::button() const {
    if (isForm()) return {{0, -120}, {150, 42}};
    const float halfW = screenHalfWidth(world_);
    return {{halfW - 64, eng::kUIHeight * 0.5f - 64}, {40, 40}};
}

void WindowPresenter::start(const platform::Presentation& presentation) {
    eng::Clock& clock = world_.clock();
    // A negative duration counts as 0, which ends the loop in its first pass, before anything is
    // rendered.
    endsAt_ = clock.seconds() + std::max(0.0, presentation.duration);
    eng::WindowHost* host = eng::WindowHost::current();
    eng::Input* input = world_.system<eng::Input>();
    bool clicked = false;
    auto next = std::chrono::steady_clock::now();
    // The presentation's own loop: the game's frame that asked for it waits here.
    for (;;) {
        if (!host || !host->pump(world_)) {  // no window, or it is closing
            finish({remaining() <= 0, clicked});
            return;
        }
        if (input) {
            input->beginFrame(world_);
            bool close = input->pressed(eng::Key::Escape);
            // The events are gone through to the end even after a closing press, so an ad tap in
            // the same frame is still reported.
            for (const eng::PointerEvent& e : input->pointerEvents()) {
                if (e.phase != eng::PointerPhase::Down) continue;
                if (button().contains(e.ui)) close = true;
                else if (!isForm()) clicked = true;  // a tap on the ad itself
            }
            if (close) {
                // The closing press was the ad's: the game's frame that resumes must not see it.
                input->dropFrame();
                // The first flag tells whether the time ran out: closing a 5 s ad after 2 s leaves
                // 3 s and reports false.
                finish({remaining() <= 0, clicked});
                return;
            }
        }
        // Tested after the input, so a tap in the final step still counts.
        if (remaining() <= 0) {
            if (input) input->dropFrame();
            finish({true, clicked});
            return;
        }
        world_.render();
        host->present();
        if (onFrame) onFrame();
        // With a virtual clock each pass adds 1/60 s and nothing sleeps, so a 5 s ad ends after
        // about 300 passes.
        if (clock.isVirtual()) {
            clock.advance(kFrame);
        } else {
            // Counts on from the previous target, not from now, so a slow frame is made up by
            // shorter sleeps instead of delaying the later ones.
            next += std::chrono::microseconds(static_cast<int64_t>(kFrame * 1e6));
            std::this_thread::sleep_until(next);
        }
    }
}

void WindowPresenter::draw(eng::Painter& painter) const {
    if (!presenting()) return;
    const PresentationKind kind = current()->kind;
    const ToPixels px(painter);
    const eng::Color white{1, 1, 1, 1}, ink{0.12f, 0.13f, 0.16f, 1}, accent{0.16f, 0.47f, 0.93f, 1};
    // Rounded up: 4.2 s left reads 5, and the last second reads 1.
    const int left = static_cast<int>(std::ceil(remaining()));
    const Box b = button();
    if (isForm()) {
        painter.fillRect({0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())},
                         {0, 0, 0, 0.55f});
        painter.fillRect(px.rect({0, 0}, {380, 220}), {0.97f, 0.97f, 0.98f, 1});
        text(painter, px, title(kind), {0, 150}, 44, ink);
        const char* body = kind == PresentationKind::ConsentForm
                               ? "We and our partners use data from this device to show you ads and to measure them. "
                                 "You can change your choice at any time in the settings."
                               : "Choose how data from this device is used for ads.";
        text(painter, px, body, {0, 40}, 26, ink, 680);
        painter.fillRect(px.rect(b.center, b.half), accent);
        text(painter, px, kind == PresentationKind::ConsentForm ? "Agree" : "Done", b.center, 30, white);
        text(painter, px, "Answers itself in " + std::to_string(left) + " s", {0, -190}, 20, {0.45f, 0.46f, 0.5f, 1});
        return;
    }
    // An ad covers the whole game.
    painter.fillRect({0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())},
                     {0.07f, 0.08f, 0.11f, 1});
    text(painter, px, title(kind), {0, 70}, 72, white);
    const std::string countdown = kind == PresentationKind::RewardedVideo ? "Reward in " + std::to_string(left) + " s"
                                                                          : "Closes in " + std::to_string(left) + " s";
    text(painter, px, countdown, {0, -30}, 36, {0.75f, 0.77f, 0.82f, 1});
    text(painter, px, "Advertisement", {0, -eng::kUIHeight * 0.5f + 40}, 22, {0.5f, 0.52f, 0.58f, 1});
    painter.fillRect(px.rect(b.center, b.half), {0.9f, 0.91f, 0.93f, 1});
    text(painter, px, "X", b.center, 40, ink);
}

namespace {

// The initializer runs for its side effect of registering the pass. The hub and presenter are
// looked up per frame, so a world with no hub or another kind of presenter draws nothing here.
const bool kPass = [] {
    // After the UI: the presentation covers everything.
    eng::Renderer::addPass(1000, "full-screen presentation", [](eng::World& world, eng::Painter& painter, eng::DrawContext&) {
        ServiceHub* hub = ServiceHub::of(world);
        if (!hub) return;
        if (auto* p = dynamic_cast<WindowPresenter*>(&hub->presenter())) p->draw(painter);
    });
    return true;
}();

}  // namespace
