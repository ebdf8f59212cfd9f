/*
 * Derives the attempt's state afresh from the GameplayControl and GameUI instances on each call,
 * while AttemptClock keeps the first level frame on which that state was no longer Playing.
 */
#include "game/core/level_attempt.h"

#include "engine/core/world.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"

namespace level_attempt {

Outcome outcome() {
    GameplayControl* g = GameplayControl::_instance.get();
    GameUI* ui = GameUI::_instance.get();
    // Tested before _isStart, so a showing win panel gives Won even when the flag is already off.
    if (ui && ui->PanelWin && ui->PanelWin->activeSelf()) return Outcome::Won;
    if (g && !g->_isStart) return Outcome::Lost;
    return Outcome::Playing;
}

const char* name(Outcome o) {
    switch (o) {
        case Outcome::Won: return "won";
        case Outcome::Lost: return "lost";
        case Outcome::Playing: break;
    }
    return "playing";
}

std::optional<int64_t> levelFrame(int64_t frameCount) {
    GameplayControl* g = GameplayControl::_instance.get();
    if (!g || g->levelStartFrame < 0) return std::nullopt;
    // With levelStartFrame 120, frame 121 gives 0 and frame 120 itself gives -1.
    return frameCount - g->levelStartFrame - 1;
}

void AttemptClock::endFrame(eng::World& world) {
    GameplayControl* g = GameplayControl::_instance.get();
    if (!g) return;
    // A different start frame marks a newly placed level, so the previous result is dropped before
    // this one is judged.
    if (g->levelStartFrame != levelStart_) {
        levelStart_ = g->levelStartFrame;
        endedOn_.reset();
    }
    if (levelStart_ >= 0 && !endedOn_ && outcome() != Outcome::Playing) endedOn_ = levelFrame(world.time().frameCount());
}

}  // namespace level_attempt
