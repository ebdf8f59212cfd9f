/*
 * Checks when, in what order and on which thread a DeliveryWorker runs its tasks, by having each
 * task write its id, time stamp and thread to a Recorder. On a virtual clock the tests move time
 * by hand and call pump(), which must not return before the due tasks have run, so the record can
 * be read straight after it. On the real clock nobody pumps, and the test blocks in waitFor()
 * until enough entries have come in. The tests about stopping look for entries that must be
 * absent.
 */
#include "platform/delivery_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Delivered {
    int id;
    double stamp;
    std::thread::id thread;
};

// Deliveries are recorded under a lock: they arrive on the worker's thread.
class Recorder {
public:
    // The task holds a pointer to this Recorder, so it must not run once the Recorder is gone.
    DeliveryWorker::Task task(int id) {
        return [this, id](double stamp) {
            std::lock_guard lock(mutex_);
            got_.push_back({id, stamp, std::this_thread::get_id()});
            changed_.notify_all();
        };
    }
    std::vector<Delivered> got() {
        std::lock_guard lock(mutex_);
        return got_;
    }
    // The condition is tested before the first wait, so deliveries made before the call count too.
    // False means that fewer than `count` had arrived after 10 s.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return got_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Delivered> got_;
};

TEST(DeliveryWorker, OnAVirtualClockPumpDeliversWhatIsDueOnTheWorkerBeforeReturning) {
    eng::VirtualClock clock;
    DeliveryWorker worker(clock);
    Recorder rec;
    // The task due last is scheduled first, so getting the ids 1, 2, 3 shows that the due time
    // sets the order.
    worker.schedule(2.0, rec.task(3));
    worker.schedule(1.0, rec.task(1));
    worker.schedule(1.0, rec.task(2));  // same time: keeps its scheduling order

    worker.pump();
    EXPECT_TRUE(rec.got().empty());
    // Sixty frames of 1/60 s fall a hair short of 1 s; still due.
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60);
    worker.pump();
    std::vector<Delivered> got = rec.got();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, 1);
    EXPECT_EQ(got[1].id, 2);
    EXPECT_DOUBLE_EQ(got[0].stamp, 1.0);
    EXPECT_NE(got[0].thread, std::this_thread::get_id());

    clock.advance(5.0);
    worker.pump();
    got = rec.got();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].id, 3);
    EXPECT_DOUBLE_EQ(got[2].stamp, 2.0);  // the time it was due, not when the clock got there
    EXPECT_EQ(worker.pending(), 0u);
}

TEST(DeliveryWorker, WorkScheduledDuringADeliveryWaitsForTheNextPump) {
    eng::VirtualClock clock;
    DeliveryWorker worker(clock);
    Recorder rec;
    auto second = rec.task(2);
    // This calls schedule() from inside a delivery while pump() is waiting, so it would hang if
    // the worker held a lock that schedule() needs. The delay of 0 makes the inner task due at
    // once, yet it must not join the round in progress.
    worker.schedule(0, [&, second](double stamp) {
        rec.task(1)(stamp);
        worker.schedule(0, second);
    });
    worker.pump();
    EXPECT_EQ(rec.got().size(), 1u);
    worker.pump();
    EXPECT_EQ(rec.got().size(), 2u);
}

TEST(DeliveryWorker, OnCallerModeRunsOnThePumpingThread) {
    eng::VirtualClock clock;
    DeliveryWorker worker(clock, /*deliverOnCaller=*/true);
    Recorder rec;
    worker.schedule(0, rec.task(1));
    worker.pump();
    ASSERT_EQ(rec.got().size(), 1u);
    EXPECT_EQ(rec.got()[0].thread, std::this_thread::get_id());
}

TEST(DeliveryWorker, OnARealClockTheThreadDeliversByItself) {
    eng::SteadyClock clock;
    DeliveryWorker worker(clock);
    Recorder rec;
    worker.schedule(0, rec.task(1));
    worker.schedule(0.01, rec.task(2));
    ASSERT_TRUE(rec.waitFor(2));
    EXPECT_EQ(rec.got()[0].id, 1);
    EXPECT_NE(rec.got()[1].thread, std::this_thread::get_id());
}

TEST(DeliveryWorker, UndeliveredWorkIsDroppedWhenItStops) {
    eng::VirtualClock clock;
    Recorder rec;
    {
        DeliveryWorker worker(clock);
        worker.schedule(1.0, rec.task(1));
    }
    EXPECT_TRUE(rec.got().empty());
}

// Workers made while a group is open are told to stop together, before any is
// waited for; one already gone is not asked, and one made outside is not touched.
TEST(DeliveryWorker, AGroupStopsTheWorkersMadeInItTogether) {
    eng::VirtualClock clock;
    Recorder rec;
    ThreadStops stops;
    std::unique_ptr<DeliveryWorker> kept, gone;
    {
        const ThreadStops::Scope joining(stops);
        kept = std::make_unique<DeliveryWorker>(clock);
        gone = std::make_unique<DeliveryWorker>(clock);
    }
    DeliveryWorker outside(clock);
    gone.reset();
    stops.stopAll();
    kept->schedule(0, rec.task(1));
    // Must return although the worker has been told to stop; a pump that waited for the delivery
    // would hang here.
    kept->pump();
    outside.schedule(0, rec.task(2));
    outside.pump();
    ASSERT_EQ(rec.got().size(), 1u);
    EXPECT_EQ(rec.got()[0].id, 2) << "a stopped worker delivers nothing";
    EXPECT_EQ(ThreadStops::current(), nullptr) << "the group closes with its scope";
}

}  // namespace
}  // namespace platform
