#pragma once
// Real time of the engine. In a window it is the machine's steady clock; in a
// headless run it is a virtual clock that the runner advances (1/60 s a frame,
// or by what a simulated service takes), so real-time waits never sleep.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock began, monotonic.
    virtual double seconds() const = 0;
    /// Wall-clock time in seconds since 1970 (for expiries measured in hours).
    virtual double unixSeconds() const = 0;
    /// True for the headless virtual clock.
    virtual bool isVirtual() const = 0;
    /// Moves a virtual clock on; a real clock ignores it.
    virtual void advance(double secondsToAdd) {}
};

class SteadyClock final : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double unixSeconds() const override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

/// Thread-safe: workers may read it while the main thread advances it.
class VirtualClock final : public Clock {
public:
    /// `epochUnix`: the wall-clock time the run pretends to start at.
    explicit VirtualClock(double epochUnix = 1.7e9) : epoch_(epochUnix) {}
    double seconds() const override { return seconds_.load(); }
    double unixSeconds() const override { return epoch_ + seconds(); }
    bool isVirtual() const override { return true; }
    void advance(double secondsToAdd) override {
        if (secondsToAdd > 0) seconds_.fetch_add(secondsToAdd);
    }

private:
    double epoch_;
    std::atomic<double> seconds_{0.0};
};

}  // namespace eng
