/*
 * Runs presentations by moving the virtual clock: start() fixes the end time, and step() advances
 * towards it and closes the presentation there.
 */
#include "platform/headless_presenter.h"

#include <algorithm>

namespace platform {

void HeadlessPresenter::start(const Presentation& presentation) {
    endsAt_ = clock_.seconds() + std::max(0.0, presentation.duration);
    clicked_ = false;
}

double HeadlessPresenter::remaining() const {
    if (!presenting()) return 0;
    return std::max(0.0, endsAt_ - clock_.seconds());
}

// With 5 seconds left, step(2) moves 2 and leaves 3; step(10) then moves only 3 and closes. A
// negative step moves nothing.
double HeadlessPresenter::step(double seconds) {
    if (!presenting()) return 0;
    const double left = remaining();
    const double moved = std::clamp(seconds, 0.0, left);
    clock_.advance(moved);
    if (moved >= left) {
        finish({true, clicked_});
    }
    return moved;
}

void HeadlessPresenter::closeNow() {
    if (!presenting()) return;
    finish({remaining() <= 0, clicked_});
}

}  // namespace platform
