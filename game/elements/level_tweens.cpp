// Tweens of a level move level pieces: they run on game time, so they stop
// with the level when it is won or paused (a tween on real time would slide a
// platform on under the win panel).
#include "engine/core/tween.h"
#include "game/core/level_rules.h"

namespace {

void checkTweens(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<eng::Tween>(level, [&](const eng::Tween& t) {
        if (t.ignoreTimeScale)
            report(&t.gameObject(), t.typeName() + " runs on real time; a level's tweens set \"ignoreTimeScale\": false");
    });
}

const bool registered = level_check::addRule("Tweens", &checkTweens);

}  // namespace
