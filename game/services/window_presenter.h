#pragma once
// Full-screen ads and the consent forms in a window. An ad is an overlay over
// the game with its kind, a countdown and a close button; a form is a dialog
// with an answer button. Either runs on its own loop inside present(), so the
// game's frames wait until it closes, as they do behind a phone's ad.
#include <functional>

#include "engine/core/math.h"
#include "platform/fullscreen_presenter.h"

namespace eng {
class Painter;
class World;
}  // namespace eng

class WindowPresenter final : public platform::FullscreenPresenter {
public:
    explicit WindowPresenter(eng::World& world) : world_(world) {}

    /// Seconds left before the presentation closes by itself (0 when none shows).
    double remaining() const;
    /// Draws the presentation on top of the frame (the renderer's last pass).
    void draw(eng::Painter& painter) const;
    /// Called once per frame of the presentation's own loop, after it is drawn.
    std::function<void()> onFrame;

    // Layout in UI units (origin at the centre, y up).
    struct Box {
        eng::Vec2 center, half;
        bool contains(eng::Vec2 p) const;
    };
    /// The close button of an ad, or the answer button of a form.
    Box button() const;

private:
    void start(const platform::Presentation& presentation) override;
    bool isForm() const;

    eng::World& world_;
    double endsAt_ = 0;
};
