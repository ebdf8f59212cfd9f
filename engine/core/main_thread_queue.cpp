#include "engine/core/main_thread_queue.h"

#include <utility>

namespace eng {

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

int MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    // Run without the lock: tasks may post, and those wait for the next drain.
    std::size_t next = 0;
    try {
        while (next < batch.size()) {
            // Counted before running, so a task that throws is not run again.
            auto& task = batch[next++];
            task();
        }
    } catch (...) {
        // Tasks after the failing one are not lost: they go back to the front.
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin() + next),
                        std::make_move_iterator(batch.end()));
        throw;
    }
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace eng
