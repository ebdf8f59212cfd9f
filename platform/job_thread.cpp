/*
 * Runs posted jobs one at a time on a single thread: post() queues under the mutex and wakes
 * run(), which takes the front job. A stop sets a flag that run() checks before taking another.
 */
#include "platform/job_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace platform {

JobThread::JobThread() : stops_(ThreadStops::current()) {
    thread_ = std::thread([this] { run(); });
    if (stops_) stops_->add(this);
}

JobThread::~JobThread() {
    if (stops_) stops_->remove(this);
    requestStop();
    thread_.join();
}

void JobThread::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
}

void JobThread::post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void JobThread::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the job runs, so post() and requestStop() need not wait for it and a job
        // may itself post another.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            eng::log::error(std::string("Service job failed: ") + e.what());
        }
        lock.lock();
    }
}

}  // namespace platform
