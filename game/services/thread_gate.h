#pragma once
// How a handler that runs on a service thread reaches a component: the
// component closes the gate when it goes, and a handler inside the gate keeps
// the component from going until it is done.
#include <memory>
#include <mutex>

template <class T>
class ThreadGate {
public:
    explicit ThreadGate(T* target) : target_(target) {}

    /// Runs `fn(target)` unless the gate is closed; any thread.
    template <class F>
    bool enter(F&& fn) {
        std::lock_guard lock(mutex_);
        if (!target_) return false;
        fn(*target_);
        return true;
    }
    /// After it returns no handler runs on the target.
    void close() {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    T* target_;
};

template <class T>
using ThreadGatePtr = std::shared_ptr<ThreadGate<T>>;
