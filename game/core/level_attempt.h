#pragma once
// How the running level's attempt stands, read the way the player sees it (the
// win panel, the attempt flag), and on which of the level's frames it ended.
// Headless runs report it; tests and tools wait on it.
#include <cstdint>
#include <optional>

#include "engine/core/system.h"

namespace level_attempt {

enum class Outcome { Playing, Won, Lost };

/// Won while the win panel shows; lost once a death ended the attempt. A death
/// in a do-not-jump level shows the lose panel while the attempt goes on.
Outcome outcome();
/// "playing", "won", "lost".
const char* name(Outcome o);

/// The level's frame number as its recorded input counts them: 0 is the frame
/// after the one that put the level in place. Empty before any level.
std::optional<int64_t> levelFrame(int64_t frameCount);

/// Added to every run: notes the frame on which each level's attempt ended.
class AttemptClock : public eng::System {
public:
    void endFrame(eng::World& world) override;
    /// The level frame on which the running level's attempt was won or lost.
    std::optional<int64_t> endedOn() const { return endedOn_; }

private:
    int64_t levelStart_ = -1;
    std::optional<int64_t> endedOn_;
};

}  // namespace level_attempt
