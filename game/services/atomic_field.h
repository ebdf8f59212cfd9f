#pragma once
// A field that a service thread writes and the main thread reads. Copies take
// the value, so the component that holds one stays copyable (templates).
#include <atomic>

template <class T>
class AtomicField {
public:
    AtomicField(T value = T{}) : value_(value) {}
    AtomicField(const AtomicField& o) : value_(o.value_.load()) {}
    AtomicField& operator=(const AtomicField& o) {
        value_.store(o.value_.load());
        return *this;
    }
    AtomicField& operator=(T value) {
        value_.store(value);
        return *this;
    }
    operator T() const { return value_.load(); }
    T exchange(T value) { return value_.exchange(value); }

private:
    std::atomic<T> value_;
};
