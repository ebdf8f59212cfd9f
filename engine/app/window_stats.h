#pragma once
// What a windowed run cost, for the run summary and the window benchmark: when
// the first frame reached the screen and the process CPU spent per frame after it.
#include <cstdint>
#include <string>

namespace eng {

struct WindowStats {
    /// The renderer the window draws with ("software", "opengl", ...); empty headless.
    std::string renderer;
    int64_t presented = 0;
    /// CLOCK_MONOTONIC seconds at the first present (comparable across processes).
    double firstPresentAt = 0;
    /// Milliseconds from the program's static start to the first present.
    double firstPresentMs = 0;
    /// Process CPU seconds (every thread) at the first and the last present.
    double cpuAtFirst = 0, cpuAtLast = 0;

    /// CPU milliseconds per presented frame after the first; 0 before two frames.
    double cpuPerFrameMs() const {
        return presented > 1 ? (cpuAtLast - cpuAtFirst) * 1000.0 / static_cast<double>(presented - 1) : 0.0;
    }
    /// Counts a present that just happened.
    void presentedNow();
};

/// The process's window figures (one window at a time).
WindowStats& windowStats();

}  // namespace eng
