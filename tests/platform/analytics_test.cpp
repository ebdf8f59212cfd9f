/*
 * Checks the analytics client that writes each event as one JSON line to events.jsonl, and its
 * delayed dependency check. The tests log through the client, then read the file back while it is
 * still open.
 */
#include "platform/jsonl_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty list, so a client that wrote nothing counts as zero
// lines.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonlAnalytics, EventsAreAppendedAsLinesWithTypedParametersInOrder) {
    eng::VirtualClock clock;
    testing::ScratchDir data;
    {
        // The inner scope closes this client before the next one opens the same directory; its
        // line must still come first.
        JsonlAnalytics earlier(clock, data.path(), true, 0.2);
        earlier.logEvent("Playlevel_007");
    }
    JsonlAnalytics analytics(clock, data.path(), true, 0.2);
    analytics.logAppOpen();
    // The C++ type of each value decides its JSON form: 2.0 stays a float while 2 is written as an
    // integer. Parameters are arrays of pairs, which keeps their order.
    analytics.logEvent("ad_impression", {{"valuemicros", std::int64_t{3000}},
                                         {"currency", "USD"},
                                         {"precision", "Estimated"},
                                         {"value", 2.0},
                                         {"count", 2}});
    // Flushed per event: readable while the client is still open.
    const std::vector<std::string> got = lines(data.path() / "events.jsonl");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], R"({"name":"Playlevel_007","params":[]})");
    EXPECT_EQ(got[1], R"({"name":"app_open","params":[]})");
    EXPECT_EQ(got[2],
              R"({"name":"ad_impression","params":[["valuemicros",3000],["currency","USD"],)"
              R"(["precision","Estimated"],["value",2.0],["count",2]]})");
    const auto record = nlohmann::json::parse(got[2]);
    EXPECT_TRUE(record["params"][0][1].is_number_integer());
    EXPECT_TRUE(record["params"][3][1].is_number_float());
}

TEST(JsonlAnalytics, TheDependencyCheckAnswersFromTheWorkerAndMayReportUnavailable) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        eng::VirtualClock clock;
        testing::ScratchDir data;
        JsonlAnalytics analytics(clock, data.path(), available, 0.2);
        std::optional<DependencyStatus> status;
        std::thread::id thread;
        analytics.checkDependencies([&](DependencyStatus s) {
            status = s;
            thread = std::this_thread::get_id();
        });
        // No time has passed yet, so this pump must not answer; the 0.2 s delay has to elapse
        // first.
        analytics.pump();
        EXPECT_FALSE(status);
        clock.advance(0.2);
        analytics.pump();
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, available ? DependencyStatus::Available : DependencyStatus::Unavailable);
        EXPECT_NE(thread, std::this_thread::get_id());
        analytics.logEvent("Completed_Level_042");
        // With the dependencies unavailable the event is dropped, leaving no lines.
        EXPECT_EQ(lines(data.path() / "events.jsonl").size(), available ? 1u : 0u);
    }
}

}  // namespace
}  // namespace platform
