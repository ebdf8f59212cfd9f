/*
 * Keeps tasks in a map ordered by due time and runs them on the worker's own thread or in the
 * caller of pump(). On a real clock run() sleeps until the first task is due; on a virtual clock
 * pump() moves due tasks into batch_ and waits for run() to deliver them. One mutex guards the
 * queue, the batch, its counters and the flags, and is released while tasks run, so a task may
 * schedule others.
 */
#include "platform/delivery_worker.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/log.h"

namespace platform {
namespace {
// A virtual clock summed from 1/60 s frames lands a hair below whole seconds.
constexpr double kDueSlack = 1e-9;
}  // namespace

DeliveryWorker::DeliveryWorker(const eng::Clock& clock, bool deliverOnCaller)
    : clock_(clock), deliverOnCaller_(deliverOnCaller), stops_(ThreadStops::current()) {
    // Started in the body, when the members run() uses are already initialised.
    thread_ = std::thread([this] { run(); });
    if (stops_) stops_->add(this);
}

// Leaves the stop list first, so the list no longer holds this object while it is torn down; the
// join then waits for a task still running.
DeliveryWorker::~DeliveryWorker() {
    if (stops_) stops_->remove(this);
    requestStop();
    thread_.join();
}

void DeliveryWorker::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    batchDone_.notify_all();
}

void DeliveryWorker::schedule(double delaySeconds, Task task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        // A negative delay counts as zero. The sequence number breaks ties: two tasks due at 1.5
        // with numbers 4 and 5 run in that order.
        const double due = clock_.seconds() + std::max(0.0, delaySeconds);
        queue_.emplace(Key{due, nextSeq_++}, std::move(task));
    }
    wake_.notify_all();
}

void DeliveryWorker::setDeliverOnCaller(bool onCaller) {
    {
        std::lock_guard lock(mutex_);
        deliverOnCaller_ = onCaller;
    }
    wake_.notify_all();
}

std::size_t DeliveryWorker::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + batch_.size();
}

// The caller must hold mutex_. The map is sorted by due time, so the loop can end at the first
// task still in the future.
std::vector<DeliveryWorker::Due> DeliveryWorker::takeDueLocked(double now) {
    std::vector<Due> due;
    auto it = queue_.begin();
    while (it != queue_.end() && it->first.first <= now + kDueSlack) {
        due.push_back({it->first.first, std::move(it->second)});
        it = queue_.erase(it);
    }
    return due;
}

void DeliveryWorker::deliver(std::vector<Due>& batch) {
    for (Due& d : batch) {
        // A failing handler must not take the client's thread down with it.
        try {
            d.task(d.time);
        } catch (const std::exception& e) {
            eng::log::error(std::string("Service delivery failed: ") + e.what());
        }
    }
    batch.clear();
}

void DeliveryWorker::pump() {
    // A task calling pump() on the worker thread would otherwise wait for a batch that only this
    // thread can finish.
    if (onWorkerThread()) return;
    std::unique_lock lock(mutex_);
    if (!deliverOnCaller_ && !clock_.isVirtual()) return;  // the thread keeps its own time
    std::vector<Due> due = takeDueLocked(clock_.seconds());
    if (due.empty()) return;
    if (deliverOnCaller_) {
        lock.unlock();
        deliver(due);
        return;
    }
    batch_ = std::move(due);
    // The ticket names this batch: if two were handed over before, it is 3, and the wait ends once
    // batchesDone_ reaches 3. A stop ends it too, as the thread may exit without delivering.
    const std::uint64_t ticket = ++batchesHanded_;
    wake_.notify_all();
    batchDone_.wait(lock, [&] { return batchesDone_ >= ticket || stopping_; });
}

void DeliveryWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!batch_.empty()) {
            std::vector<Due> batch = std::move(batch_);
            batch_.clear();
            lock.unlock();
            deliver(batch);
            lock.lock();
            ++batchesDone_;
            batchDone_.notify_all();
            continue;
        }
        // Here only a notification can bring work, so the wait has no timeout. Every wake-up goes
        // back through the loop, which makes spurious ones harmless.
        if (deliverOnCaller_ || clock_.isVirtual() || queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double now = clock_.seconds();
        const double next = queue_.begin()->first.first;
        if (next <= now + kDueSlack) {
            std::vector<Due> due = takeDueLocked(now);
            lock.unlock();
            deliver(due);
            lock.lock();
            continue;
        }
        // Sleeps until the earliest task, but schedule() wakes it sooner in case a new task is due
        // before that.
        wake_.wait_for(lock, std::chrono::duration<double>(next - now));
    }
}

}  // namespace platform
