#pragma once
// What a caller hands to an ad operation: parameterless actions run in order,
// on the main thread, when the ad ends. Empty means none.
#include <functional>
#include <vector>

using Continuation = std::vector<std::function<void()>>;

inline void RunContinuation(const Continuation& continuation) {
    for (const auto& action : continuation)
        if (action) action();
}
