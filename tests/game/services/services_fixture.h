#pragma once
// A headless world with the platform's service clients and the long-lived
// service objects copied from content/templates/Services.json, stepped in
// 1/60 s frames on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/store/key_value_store.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/iron_source_manager.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"
#include "tests/platform/service_test_util.h"

namespace services_test {

using platform::testing::LoopbackServer;
using platform::testing::ScratchDir;

/// Test settings: every latency and length as shipped, no network needed.
inline platform::ServiceSettings quietSettings(const ScratchDir& dir) {
    platform::ServiceSettings s = platform::testing::testSettings();
    s.remoteSettings.valuesFile = dir.write("remote.json", R"({"game_rate_dialog": "1", "game_time_show_ad": "45",)"
                                                           R"( "spam_ads_time_check": "30", "to_setting_spam_ads": "2",)"
                                                           R"( "spam_ads_editor_time_check": "60"})")
                                      .string();
    s.probeAddress = dir.write("probe.txt", "ok").string();
    return s;
}

class ServicesTest : public ::testing::Test {
protected:
    ScratchDir dir;
    eng::KeyValueStore store;  // in memory
    eng::VirtualClock clock;
    std::unique_ptr<eng::World> world;
    ServiceHub* hub = nullptr;

    void SetUp() override {
        eng::KeyValueStore::setCurrent(&store);
        eng::log::setEchoToStderr(false);
        eng::log::clearRecent();
    }
    void TearDown() override {
        world.reset();
        eng::log::setEchoToStderr(true);
        eng::KeyValueStore::setCurrent(nullptr);
    }

    /// A world with the clients and, unless told otherwise, the service objects.
    void boot(const platform::ServiceSettings& settings, bool withObjects = true) {
        world = std::make_unique<eng::World>(clock);
        hub = world->addSystem(std::make_unique<ServiceHub>(*world, settings, dir.path()));
        if (withObjects) {
            eng::Loader loader(*world);
            world->instantiate(*loader.loadTemplate("Services"));
        }
    }
    void boot() { boot(quietSettings(dir)); }

    void frame() {
        clock.advance(1.0 / 60);
        world->runFrame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames for `s` seconds of frame time.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    /// Frames until `done` holds: at most `maxFrames`, and at most 10 s of real
    /// time for work that waits on a socket. True when it held.
    template <class F>
    bool framesUntil(F done, int maxFrames = 10000000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::yield();
        }
        return done();
    }

    VelkoBridge& velko() { return *VelkoBridge::instance; }
    IronSourceBridge& ironBridge() { return *IronSourceBridge::instance; }
    IronSourceManager& iron() { return *IronSourceBridge::instance->iron; }

    /// events.jsonl as JSON objects, in order.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir.path() / "events.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> eventsNamed(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events())
            if (e["name"] == name) out.push_back(e);
        return out;
    }
    static int logCount(const std::string& line) {
        const auto all = eng::log::recent();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
};

}  // namespace services_test
