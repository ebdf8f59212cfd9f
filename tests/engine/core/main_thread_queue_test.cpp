/*
 * Checks a queue that takes tasks from several threads and runs them on the thread that drains it.
 * The tests post closures that record into local vectors, then compare what drain() returned with
 * what was recorded. Together they fix the order of tasks, which tasks belong to a drain, and what
 * is left after one throws.
 */
#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace eng {
namespace {

TEST(MainThreadQueueTest, TasksFromThreadsRunOnceEachInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasks = 2000;
    MainThreadQueue queue;
    std::vector<std::vector<int>> ran(kThreads);  // Touched by drained tasks only.
    std::atomic<int> postersDone{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // Tasks run later on the draining thread, so t and n are copied into them while ran is
        // shared by reference.
        posters.emplace_back([&, t] {
            for (int n = 0; n < kTasks; ++n) queue.post([&ran, t, n] { ran[t].push_back(n); });
            ++postersDone;
        });
    }
    // Drains while the posters are still posting, as the frame loop would.
    int total = 0;
    while (postersDone.load() < kThreads || !queue.empty()) total += queue.drain();
    for (std::thread& poster : posters) poster.join();
    total += queue.drain();

    EXPECT_EQ(total, kThreads * kTasks);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), std::size_t{kTasks});
        for (int n = 0; n < kTasks; ++n) ASSERT_EQ(ran[t][n], n) << "thread " << t;
    }
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });

    // The nested task is neither run nor counted here; otherwise a task that reposts itself would
    // keep one drain going for ever.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.drain(), 1);
    EXPECT_EQ(ran.back(), "posted by first");
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.drain(), 0);
}

TEST(MainThreadQueueTest, TasksAfterAThrowingTaskRunOnTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([] { throw std::runtime_error("task failed"); });
    queue.post([&] { ran.push_back(3); });
    // Task 1 has run and the throwing task is used up, but task 3 stays queued.
    EXPECT_THROW(queue.drain(), std::runtime_error);
    queue.post([&] { ran.push_back(4); });
    // Counts the leftover task 3 and the new task 4.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

}  // namespace
}  // namespace eng
