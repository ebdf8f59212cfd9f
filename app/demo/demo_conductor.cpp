/*
 * Drops copies of one template along a repeating row, from an endless routine that start()
 * launches only when a template is set.
 */
#include "app/demo/demo_conductor.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace demo {

void DemoConductor::start() {
    if (!ball) {
        eng::log::warning("DemoConductor has no ball template");
        return;
    }
    startRoutine(Conduct());
}

eng::Routine DemoConductor::Conduct() {
    for (;;) {
        const int slot = placed % perRow;
        // Centres the row on zero: with 8 per row and spacing 1.5, slot 0 gets x = -5.25 and slot
        // 7 gets 5.25.
        const eng::Vec3 at{-spacing * (perRow - 1) / 2.0f + spacing * slot, 0, 0};
        eng::GameObject* b = world().instantiate(*ball, at, 0, &transform());
        world().destroy(b, lifetime);
        ++placed;
        co_await eng::wait(interval);
    }
}

TRAPLINE_REGISTER(DemoConductor) {
    t.field("ball", &DemoConductor::ball);
    t.field("interval", &DemoConductor::interval);
    t.field("lifetime", &DemoConductor::lifetime);
    t.field("perRow", &DemoConductor::perRow);
    t.field("spacing", &DemoConductor::spacing);
}

}  // namespace demo
