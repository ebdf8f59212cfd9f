#include "game/progress/play_clock.h"

#include <memory>

#include "engine/core/boot.h"
#include "engine/core/world.h"
#include "game/progress/assist_pref.h"

namespace {

// Play is slowed exactly when the time scale is the chosen speed below 1; any
// other scale (frozen, the menu at 1, the developer's slow motion) counts as it runs.
bool slowedPlay(const eng::World& world, float playScale) {
    return playScale != 1.0f && world.time().timeScale() == playScale;
}

const bool kBooted = [] {
    eng::boot::addHook(5, "play clock",
                       [](eng::World& world, const eng::BootOptions&) { world.addSystem(std::make_unique<PlayClock>()); });
    return true;
}();

}  // namespace

void PlayClock::beginFrame(eng::World& world) {
    const eng::Time& t = world.time();
    if (slowedPlay(world, AssistPref::playTimeScale())) {
        delta_ = t.unscaledDeltaTime();
        heldBack_ += static_cast<double>(t.unscaledDeltaTime()) - static_cast<double>(t.deltaTime());
    } else {
        delta_ = t.deltaTime();
    }
}

float PlayClock::now(const eng::World& world) {
    const PlayClock* clock = world.system<PlayClock>();
    return clock ? static_cast<float>(world.time().timeExact() + clock->heldBack_) : world.time().time();
}

float PlayClock::delta(const eng::World& world) {
    const PlayClock* clock = world.system<PlayClock>();
    return clock ? clock->delta_ : world.time().deltaTime();
}

float PlayClock::scaledWait(float seconds) { return seconds * AssistPref::playTimeScale(); }
