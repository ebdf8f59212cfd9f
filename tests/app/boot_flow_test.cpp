// The way a player meets the game: splash, "Loading" with its first-run wipe,
// then the game scene; whole headless runs in-process from the first scene.
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "app/options.h"
#include "app/runner.h"
#include "engine/store/key_value_store.h"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-boot-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

nlohmann::json runFrames(const TempDir& data, int frames) {
    auto parsed = app::parseOptions(
        {"--headless", "--frames", std::to_string(frames), "--summary", "--data-dir", data.path.string()});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

}  // namespace

TEST(BootFlow, SplashThenLoadingThenGameWithTheStartUpAdAfterLoading) {
    TempDir data;
    // Eight seconds of splash are 480 frames: no app-open ad has been asked for yet.
    nlohmann::json splash = runFrames(data, 470);
    EXPECT_EQ(splash["scene"], "Start");
    EXPECT_EQ(splash["services"]["shown"]["appOpenAd"], 0);

    TempDir fresh;
    nlohmann::json game = runFrames(fresh, 620);
    EXPECT_EQ(game["scene"], "Game");
    EXPECT_EQ(game["services"]["shown"]["appOpenAd"], 1);
    EXPECT_EQ(game["panels"], nlohmann::json::array({"PanelMainmenu", "PanelMain1"}));
}

TEST(BootFlow, FirstRunWipesWhatTheSplashWroteAndHappensOnce) {
    TempDir data;
    runFrames(data, 620);
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(data.path));
        EXPECT_EQ(store.getInt("Molandau"), 1);
        // The remote settings fetched during the splash were stored, then wiped.
        EXPECT_FALSE(store.hasKey("TimeShowAds"));
        store.setInt("KeyCount", 7);
    }
    nlohmann::json second = runFrames(data, 620);
    EXPECT_EQ(second["keys"], 7) << "the second start wipes nothing";
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(data.path));
    EXPECT_TRUE(store.hasKey("TimeShowAds"));
}
