/*
 * Checks that HttpWebFetch hands each result to the main-thread queue and runs the callback when
 * that queue is drained, for web addresses and plain file paths alike.
 */
#include "platform/http_web_fetch.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

TEST(HttpWebFetch, ResultsAreAppliedOnTheMainThreadThroughTheQueue) {
    testing::LoopbackServer http;
    http.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    http.start();
    testing::ScratchDir dir;
    const std::string file = dir.write("probe.txt", "ok\n").string();

    eng::VirtualClock clock;
    eng::MainThreadQueue queue;
    HttpWebFetch fetch(clock, queue, 10);
    struct Case {
        std::string address;
        bool ok;
        std::string body;
    };
    // A web address and a file path, each once with an answer and once without. A failure must
    // give an empty body and some error text.
    for (const Case& c : {Case{http.url("/"), true, "ok"}, Case{testing::deadAddress(), false, ""},
                          Case{file, true, "ok\n"}, Case{(dir.path() / "none").string(), false, ""}}) {
        SCOPED_TRACE(c.address);
        std::optional<WebResponse> got;
        // A default id stands for no thread, so the comparison below cannot pass by accident.
        std::thread::id thread;
        fetch.get(c.address, [&](const WebResponse& r) {
            got = r;
            thread = std::this_thread::get_id();
        });
        // Pumps until a result is queued, which can take many rounds when the request runs on
        // another thread. The callback must still not have run at that point.
        ASSERT_TRUE(testing::eventually([&] {
            fetch.pump();
            return !queue.empty();
        }));
        EXPECT_FALSE(got);
        queue.drain();
        ASSERT_TRUE(got);
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(got->ok, c.ok);
        EXPECT_EQ(got->body, c.body);
        EXPECT_EQ(got->error.empty(), c.ok);
    }
}

}  // namespace
}  // namespace platform
