#pragma once
// Headless stand-in for the ad overlay and the consent dialogs: nothing is
// drawn; while one shows, the runner moves the virtual clock on through it
// (step() or runToEnd()), or closes it early ("close ad" in the input script).
#include "engine/core/clock.h"
#include "platform/fullscreen_presenter.h"

namespace platform {

class HeadlessPresenter final : public FullscreenPresenter {
public:
    explicit HeadlessPresenter(eng::Clock& clock) : clock_(clock) {}
    /// Seconds left before the current presentation closes by itself (0 when none).
    double remaining() const;
    /// Advances the clock by up to `seconds` of the current presentation,
    /// closing it when its time is up. Returns the seconds advanced.
    double step(double seconds);
    /// Advances the clock by the rest of the presentation and closes it at its end.
    void runToEnd() { step(remaining()); }
    /// Closes it now, before its end ("close ad").
    void closeNow();
    /// The player taps the ad; reported when it closes.
    void click() { clicked_ = true; }

private:
    void start(const Presentation& presentation) override;

    eng::Clock& clock_;
    double endsAt_ = 0;
    bool clicked_ = false;
};

}  // namespace platform
