#pragma once
// Game time as if play ran at full speed. While the slower play speed is on,
// the time scale of play is below 1; the interstitial gap and the pacing
// countdown count this clock instead, so the aid does not stretch them. Time
// frozen at scale 0 still does not count. With the aid off it is game time.
#include "engine/core/system.h"

namespace eng {
class World;
}

class PlayClock : public eng::System {
public:
    /// Game time plus what slowed play held back, in seconds (game time when there is no clock).
    static float now(const eng::World& world);
    /// This frame's share of it, in seconds.
    static float delta(const eng::World& world);
    /// `seconds` of full-speed play in the scaled time play runs at now.
    static float scaledWait(float seconds);

    void beginFrame(eng::World& world) override;

private:
    double heldBack_ = 0;
    float delta_ = 0;
};
