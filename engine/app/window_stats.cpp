/*
 * Stamps each present with the process CPU clock and adds the resulting figures to the run
 * summary. The first present also fixes the start-up times and the CPU baseline, so start-up cost
 * stays out of the per-frame average.
 */
#include "engine/app/window_stats.h"

#include <time.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/boot.h"

namespace eng {

namespace {

// Taken while the program starts, for the time to the first drawn frame.
const auto kProcessStart = std::chrono::steady_clock::now();

double clockSeconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

WindowStats& windowStats() {
    static WindowStats s;
    return s;
}

void WindowStats::presentedNow() {
    const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    if (presented++ == 0) {
        firstPresentAt = clockSeconds(CLOCK_MONOTONIC);
        firstPresentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
        cpuAtFirst = cpu;
    }
    // Updated on each present: three presents at 2.00, 2.01 and 2.03 CPU seconds average (2.03 -
    // 2.00) * 1000 / 2 = 15 ms.
    cpuAtLast = cpu;
}

namespace {
const bool kBooted = [] {
    boot::addSummaryField([](World&, nlohmann::json& j) {
        const WindowStats& s = windowStats();
        // A run that presented nothing gets no "window" entry at all.
        if (s.presented == 0) return;
        j["window"] = {{"renderer", s.renderer},
                       {"presented", s.presented},
                       {"firstPresentAt", s.firstPresentAt},
                       {"firstPresentMs", s.firstPresentMs},
                       {"cpuPerFrameMs", s.cpuPerFrameMs()}};
    });
    return true;
}();
}  // namespace

}  // namespace eng
