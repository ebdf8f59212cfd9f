/*
 * Follows remote values from fetch() through activate() to value(), with a loopback server, a dead
 * address or a file as the source. Outcomes may complete on another thread, so each test collects
 * them in an Outcome and waits on its future. HTTP requests run in real time and need no pump,
 * while a file is read inside pump(). Cache age and throttling follow the virtual clock, which
 * moves just when a test advances it.
 */
#include "platform/http_remote_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/core/log.h"
#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// 45 is a bare number and the other values are quoted, so the tests can check that both kinds read
// back as text.
constexpr const char* kValues =
    R"({"game_rate_dialog": "1", "game_time_show_ad": 45, "spam_ads_time_check": "20",)"
    R"( "to_setting_spam_ads": "0", "spam_ads_editor_time_check": "50"})";

// The outcome of one fetch, set on whichever thread completes it.
struct Outcome {
    std::promise<FetchOutcome> promise;
    // Has to stay below `promise`, since members are initialised in the order they are declared
    // and this one takes its future from it.
    std::future<FetchOutcome> future = promise.get_future();
    // The callback points at this Outcome, which must therefore outlive the fetch. A promise takes
    // one value and throws on a second, so each fetch needs its own Outcome and must report
    // exactly once.
    RemoteSettingsClient::FetchDone done() {
        return [this](FetchOutcome o) { promise.set_value(o); };
    }
    bool arrived() { return future.wait_for(0s) == std::future_status::ready; }
    // get() uses up the future, so wait() can be called once per Outcome, and arrived() not after
    // it.
    FetchOutcome wait() {
        EXPECT_EQ(future.wait_for(10s), std::future_status::ready);
        return future.get();
    }
};

class RemoteSettingsTest : public ::testing::Test {
protected:
    // Before the server, which its handlers outlive otherwise.
    std::atomic<int> requests{0};
    std::promise<void> release;
    eng::VirtualClock clock;
    testing::LoopbackServer http;

    void serve(int status, std::string body, std::string retryAfter = "") {
        // Status, body and header are captured by value because the handler runs on a server
        // thread after serve() has returned.
        http.server.Get("/values.json", [this, status, body, retryAfter](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = status;
            if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
            res.set_content(body, "application/json");
        });
        http.start();
    }
    // Answers only once `release` is set (or after 10 s).
    void serveSlowly() {
        // The future is shared because the server stores its handlers in a copyable std::function,
        // and a plain std::future can only be moved. get_future() works once per promise, so a
        // test can call this once.
        std::shared_future<void> released = release.get_future().share();
        http.server.Get("/values.json", [this, released](const httplib::Request&, httplib::Response& res) {
            ++requests;
            released.wait_for(10s);
            res.set_content(kValues, "application/json");
        });
        http.start();
    }
};

TEST_F(RemoteSettingsTest, FetchedValuesServeAsTextOnlyOnceActivated) {
    serve(200, kValues);
    HttpRemoteSettings remote(clock, http.url("/values.json"), 10);
    EXPECT_EQ(remote.info().status, LastFetchStatus::NoFetchYet);
    Outcome fetch;
    remote.fetch(0, fetch.done());
    EXPECT_EQ(fetch.wait(), FetchOutcome::Completed);
    EXPECT_EQ(remote.info().status, LastFetchStatus::Success);
    // Exact equality works because nothing advances the virtual clock between the fetch and this
    // check.
    EXPECT_DOUBLE_EQ(remote.info().lastSuccess, clock.unixSeconds());
    // The fetch has succeeded, but its values stay out of sight until activate().
    EXPECT_EQ(remote.value("spam_ads_time_check"), "");

    EXPECT_TRUE(remote.activate());
    EXPECT_FALSE(remote.activate());
    EXPECT_EQ(remote.value("game_rate_dialog"), "1");
    EXPECT_EQ(remote.value("game_time_show_ad"), "45");  // a number reads as its decimal text
    EXPECT_EQ(remote.value("spam_ads_time_check"), "20");
    EXPECT_EQ(remote.value("absent"), "");
}

TEST_F(RemoteSettingsTest, BadAnswersFailAndKeepTheActiveValues) {
    struct Case {
        int status;
        const char* body;
    };
    // One case for each way to be wrong: an error status with a good body, a good status with a
    // body that is not JSON, and valid JSON whose value is a list. Each gets its own server and
    // client, so nothing carries over from the case before.
    for (const Case& c : {Case{500, kValues}, Case{200, "not json"}, Case{200, R"({"game_rate_dialog": [1]})"}}) {
        SCOPED_TRACE(c.body);
        testing::LoopbackServer server;
        server.server.Get("/values.json", [&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        server.start();
        HttpRemoteSettings remote(clock, server.url("/values.json"), 10);
        Outcome fetch;
        remote.fetch(0, fetch.done());
        EXPECT_EQ(fetch.wait(), FetchOutcome::Failed);
        EXPECT_EQ(remote.info().status, LastFetchStatus::Failure);
        EXPECT_FALSE(remote.activate());
    }
}

TEST_F(RemoteSettingsTest, ServerDownIsAFailure) {
    // Empties the recent log, so that finding the address later proves this fetch logged it.
    eng::log::clearRecent();
    const std::string address = testing::deadAddress();
    HttpRemoteSettings remote(clock, address, 10);
    Outcome fetch;
    remote.fetch(0, fetch.done());
    EXPECT_EQ(fetch.wait(), FetchOutcome::Failed);
    EXPECT_EQ(remote.info().status, LastFetchStatus::Failure);
    EXPECT_TRUE(eng::log::recentContains(address));
}

TEST_F(RemoteSettingsTest, ASlowServerBlocksNeitherTheCallerNorThePump) {
    serveSlowly();
    HttpRemoteSettings remote(clock, http.url("/values.json"), 10);
    Outcome slow;
    remote.fetch(0, slow.done());
    remote.pump();
    // Reached at once: had fetch() waited for the answer, the server would still be holding it.
    EXPECT_EQ(remote.info().status, LastFetchStatus::Pending);
    // Once the server has counted the request, a missing outcome means that the answer is being
    // held back, not that the request is still to be sent.
    ASSERT_TRUE(testing::eventually([&] { return requests == 1; }));
    EXPECT_FALSE(slow.arrived());

    release.set_value();
    EXPECT_EQ(slow.wait(), FetchOutcome::Completed);
    EXPECT_EQ(remote.info().status, LastFetchStatus::Success);
}

TEST_F(RemoteSettingsTest, ACancelledFetchKeepsNothing) {
    serveSlowly();
    HttpRemoteSettings remote(clock, http.url("/values.json"), 10);
    Outcome fetch;
    remote.fetch(0, fetch.done());
    ASSERT_TRUE(testing::eventually([&] { return requests == 1; }));
    remote.cancelFetches();
    EXPECT_EQ(fetch.wait(), FetchOutcome::Cancelled);  // without waiting for the server
    EXPECT_EQ(remote.info().status, LastFetchStatus::NoFetchYet);
    EXPECT_FALSE(remote.activate());
    // Frees the handler. Without this the server's shutdown would have to sit out the handler's 10
    // s wait.
    release.set_value();
}

TEST_F(RemoteSettingsTest, ThrottledUntilTheServersRetryAfterWithoutAskingAgain) {
    serve(429, "", "120");
    HttpRemoteSettings remote(clock, http.url("/values.json"), 10);
    Outcome first;
    remote.fetch(0, first.done());
    EXPECT_EQ(first.wait(), FetchOutcome::Failed);
    const FetchInfo info = remote.info();
    EXPECT_EQ(info.status, LastFetchStatus::Throttled);
    EXPECT_DOUBLE_EQ(info.throttledUntil, clock.unixSeconds() + 120);

    // One second short of the 120 s: the fetch must fail on the client's side, so the server's
    // count stays at 1.
    clock.advance(119);
    Outcome second;
    remote.fetch(0, second.done());
    remote.pump();
    EXPECT_EQ(second.wait(), FetchOutcome::Failed);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(remote.info().status, LastFetchStatus::Throttled);

    // Now 121 s have passed and the request goes out. The server answers 429 again, so the outcome
    // is the same as before and the count of 2 is what shows that it was asked.
    clock.advance(2);
    Outcome third;
    remote.fetch(0, third.done());
    EXPECT_EQ(third.wait(), FetchOutcome::Failed);
    EXPECT_EQ(requests, 2);
}

TEST_F(RemoteSettingsTest, AFileSourceIsReadAtThePumpAndHonoursTheCacheAge) {
    testing::ScratchDir dir;
    const std::string file = dir.write("remote_values.json", kValues).string();
    HttpRemoteSettings remote(clock, file, 10);
    Outcome fetch;
    remote.fetch(0, fetch.done());
    EXPECT_FALSE(fetch.arrived());
    remote.pump();  // delivered before pump returns: a headless run sees it at a fixed frame
    ASSERT_TRUE(fetch.arrived());
    EXPECT_EQ(fetch.future.get(), FetchOutcome::Completed);
    ASSERT_TRUE(remote.activate());
    EXPECT_EQ(remote.value("spam_ads_editor_time_check"), "50");

    dir.write("remote_values.json", R"({"spam_ads_editor_time_check": "70"})");
    clock.advance(10);
    Outcome cached;
    // The last success is 10 s old, within the 3600 s allowed, so the changed file is not read.
    remote.fetch(3600, cached.done());
    remote.pump();
    EXPECT_EQ(cached.wait(), FetchOutcome::Completed);
    EXPECT_FALSE(remote.activate());  // nothing new: the cache answered

    Outcome fresh;
    // A cache age of 0 rules out the 10 s old values, so the file is read again.
    remote.fetch(0, fresh.done());
    remote.pump();
    EXPECT_EQ(fresh.wait(), FetchOutcome::Completed);
    ASSERT_TRUE(remote.activate());
    EXPECT_EQ(remote.value("spam_ads_editor_time_check"), "70");
    // The new file lacks this key. An empty answer shows that activating replaces the whole set
    // and does not merge it into the old one.
    EXPECT_EQ(remote.value("game_rate_dialog"), "");

    HttpRemoteSettings missing(clock, (dir.path() / "absent.json").string(), 10);
    Outcome none;
    missing.fetch(0, none.done());
    missing.pump();
    EXPECT_EQ(none.wait(), FetchOutcome::Failed);
    EXPECT_EQ(missing.info().status, LastFetchStatus::Failure);
}

}  // namespace
}  // namespace platform
