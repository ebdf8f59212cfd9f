#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Door::Open() {
//       tween.playForward();
//       co_await wait(0.5f);          // seconds of game time
//       co_await waitReal(1.0f);      // seconds of real time
//       co_await nextFrame();
//       co_await nextFixedStep();
//       co_await Shake();             // another routine, to its end
//   }
//   startRoutine(Open());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = uint64_t;

enum class WaitKind { None, Frame, Seconds, RealSeconds, FixedStep, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;  // a nested routine to run first
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    /// `co_await other()` runs `other` to its end before going on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle h_;
};

/// What a routine waits for; the scheduler reads it when the routine suspends.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};

/// Seconds of game time (stops while the time scale is 0).
inline WaitAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
/// Seconds of real time (ignores the time scale).
inline WaitAwaiter waitReal(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
/// The next frame, after the updates.
inline WaitAwaiter nextFrame() { return {WaitKind::Frame, 0, {}}; }
/// After the next physics step's events (never while the time scale is 0).
inline WaitAwaiter nextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
/// Checked once a frame in the routine phase.
inline WaitAwaiter waitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace eng
