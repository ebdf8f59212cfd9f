// The remote-settings fetch and the banner's connectivity probe never hold up
// a frame: with a server on loopback that answers only after 2 s, every frame
// in the meantime is timed with the steady clock.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/store/key_value_store.h"
#include "game/services/service_hub.h"
#include "game/services/show_banner.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each run starts a loopback server, builds a small world around the service objects and times
// every runFrame call until both delayed answers have taken effect or 15 s have passed. Handlers
// sleep on the server's threads, so a frame that waited for an answer would show up as a maximum
// near 2000 ms. run() returns the timings, the two benchmarks keep the run with the worst frame
// and report() turns it into counters. The current store is set before the world exists and
// cleared after the world is gone.
constexpr auto kAnswerAfter = std::chrono::seconds(2);

// Answers /values.json and /probe after kAnswerAfter, from its own threads.
class SlowServer {
public:
    SlowServer() {
        // Only the pointer is captured, not the text. That holds because both callers pass string
        // literals, which live as long as the program.
        auto slow = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& res) {
                std::this_thread::sleep_for(kAnswerAfter);
                res.set_content(body, "text/plain");
            };
        };
        server_.Get("/values.json", slow(R"({"game_rate_dialog": "1", "game_time_show_ad": 45,)"
                                         R"( "spam_ads_time_check": 20, "to_setting_spam_ads": 2,)"
                                         R"( "spam_ads_editor_time_check": 60})"));
        server_.Get("/probe", slow("ok"));
        // The system picks a free port, so runs do not clash over a fixed one. This has to come
        // before the listening thread starts and before url() is used.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~SlowServer() {
        // stop() makes the blocking listen call return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

struct FrameTimes {
    double maxMs = 0;
    double sumMs = 0;
    int frames = 0;
    double answeredAfterS = 0;
};

// One run: the service objects start, fetch and probe; frames go on until both
// answers have been applied. `paced`: 60 frames a second on the steady clock,
// as in a window; otherwise headless frames back to back on a virtual clock.
FrameTimes run(bool paced) {
    SlowServer server;
    eng::KeyValueStore store;
    eng::KeyValueStore::setCurrent(&store);
    eng::log::setEchoToStderr(false);
    // The loop below ends on a line in the recent log, so a line left by an earlier run would end
    // this one too soon.
    eng::log::clearRecent();
    FrameTimes t;
    {
        eng::SteadyClock steady;
        eng::VirtualClock virtualClock;
        eng::Clock& clock = paced ? static_cast<eng::Clock&>(steady) : virtualClock;
        eng::World world(clock);
        platform::ServiceSettings s;
        s.mediationAppKey = platform::Secret("0a1b2c3d4");
        s.remoteSettings.address = server.url("/values.json");
        s.probeAddress = server.url("/probe");
        world.addSystem(std::make_unique<ServiceHub>(world, s, std::filesystem::temp_directory_path() / "trapline-bench-services"));
        eng::Loader loader(world);
        world.instantiate(*loader.loadTemplate("Services"));
        eng::GameObject* strip = world.createObject("PanelBlack");
        // The strip starts inactive so that finding it active later can serve as the sign that the
        // probe's answer was applied.
        strip->setActive(false);
        world.createObject("Mainmenu")->addComponent<ShowBanner>()->panelBlack = strip;

        const auto start = Clock::now();
        auto next = start;
        const auto deadline = start + std::chrono::seconds(15);
        while (!(strip->activeSelf() && eng::log::recentContains("Fetch completed successfully!")) &&
               Clock::now() < deadline) {
            if (paced) {
                // The schedule moves on from the last due time, not from now, so a slow frame does
                // not shift the later ones: after a 20 ms frame the sleep is about 13 ms.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            } else {
                clock.advance(1.0 / 60);
            }
            // The clock is read after the pacing sleep, so only the work of runFrame counts.
            const auto before = Clock::now();
            world.runFrame(1.0 / 60);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            t.maxMs = std::max(t.maxMs, ms);
            t.sumMs += ms;
            ++t.frames;
        }
        t.answeredAfterS = std::chrono::duration<double>(Clock::now() - start).count();
    }
    eng::log::setEchoToStderr(true);
    eng::KeyValueStore::setCurrent(nullptr);
    return t;
}

void report(benchmark::State& state, const FrameTimes& t) {
    state.counters["max_frame_ms"] = t.maxMs;
    state.counters["mean_frame_ms"] = t.frames ? t.sumMs / t.frames : 0;
    state.counters["frames"] = t.frames;
    state.counters["answered_after_s"] = t.answeredAfterS;
}

void BM_FramesWhileServerAnswersAfter2s_Window(benchmark::State& state) {
    FrameTimes worst;
    for (auto _ : state) {
        const FrameTimes t = run(/*paced=*/true);
        // With >= the first run replaces the zeroed start value even if its maximum is 0.
        if (t.maxMs >= worst.maxMs) worst = t;
    }
    report(state, worst);
}

void BM_FramesWhileServerAnswersAfter2s_Headless(benchmark::State& state) {
    FrameTimes worst;
    for (auto _ : state) {
        const FrameTimes t = run(/*paced=*/false);
        if (t.maxMs >= worst.maxMs) worst = t;
    }
    report(state, worst);
}

}  // namespace

BENCHMARK(BM_FramesWhileServerAnswersAfter2s_Window)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FramesWhileServerAnswersAfter2s_Headless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
