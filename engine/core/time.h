#pragma once
// Frame and physics-step timing with a global time scale.
#include <algorithm>
#include <cstdint>

namespace eng {

class Time {
public:
    /// Seconds this frame took, scaled and capped; inside a fixed step, the step.
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDelta_) : delta_; }
    /// Seconds this frame took, unscaled (capped).
    float unscaledDeltaTime() const { return unscaledDelta_; }
    /// Physics step, 0.02 s by default.
    float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
    void setFixedDeltaTime(double s) { fixedDelta_ = std::max(1e-4, s); }
    /// Scaled game time since start, in seconds (the fixed time inside a step).
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeExact() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Unscaled time since start, in seconds.
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    /// Seconds of real time since start (virtual clock in headless runs).
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeExact() const { return realtime_; }

    float timeScale() const { return static_cast<float>(scale_); }
    void setTimeScale(float s) { scale_ = std::max(0.0f, s); }

    int64_t frameCount() const { return frame_; }
    int64_t fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Frames per second the window loop aims at (headless ignores it).
    int targetFrameRate() const { return targetFps_; }
    void setTargetFrameRate(int fps) { targetFps_ = fps; }
    /// Cap on one frame's time, 0.333 s.
    static constexpr double kMaxDelta = 0.333;

private:
    friend class World;
    double fixedDelta_ = 0.02;
    double scale_ = 1.0;
    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realtime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0;
    int64_t frame_ = 0, fixedSteps_ = 0;
    bool inFixedStep_ = false;
    int targetFps_ = 60;
};

}  // namespace eng
