// The way a player meets the game: splash, "Loading" with its first-run wipe,
// then the game scene; whole headless runs in-process from the first scene.
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/assets.h"
#include "engine/store/key_value_store.h"

namespace {

// Runs the whole game in-process on a throwaway data directory and checks the JSON summary it
// prints. runFrames turns a frame count and an optional input script into command-line arguments,
// runs the game and parses its output. Each test owns a TempDir, and that directory is what
// carries saved state from one run to the next: reusing it makes a second start, a new one makes a
// first start. Script lines begin with the frame they act on, so their numbers must stay in step
// with the splash and the panels.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-boot-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Uses EXPECT throughout because ASSERT cannot be used in a function that returns a value. A
// failed run therefore carries on to the parse, which throws if the output is not JSON.
nlohmann::json runFrames(const TempDir& data, int frames, const std::string& script = {}) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--summary", "--data-dir",
                                  data.path.string()};
    if (!script.empty()) {
        const auto file = data.path / "script.txt";
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the game opens it.
        std::ofstream(file) << script;
        args.insert(args.end(), {"--input", file.string()});
    }
    auto parsed = app::parseOptions(args);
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

    // A second directory keeps this a first start too, rather than a restart on what the 470-frame
    // run left behind.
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
        // Scoped so that this store is gone before the second run opens the same directory.
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(data.path));
        EXPECT_EQ(store.getInt("Molandau"), 1);
        // The remote settings fetched during the splash were stored, then wiped.
        EXPECT_FALSE(store.hasKey("TimeShowAds"));
        // A marker: a wipe on the second start would lose the 7.
        store.setInt("KeyCount", 7);
    }
    nlohmann::json second = runFrames(data, 620);
    EXPECT_EQ(second["keys"], 7) << "the second start wipes nothing";
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(data.path));
    EXPECT_TRUE(store.hasKey("TimeShowAds"));
}

TEST(BootFlow, AFirstSessionFromTheSplashBuysLevelTwoWithAVideoKeyAndPlaysIt) {
    const std::string levels = "button:Canvas/PanelMainmenu/PanelSelectLevel/Pages/GridGrouplevel/GroupLevel/Basic/GridLevel/";
    // The key count goes 0, 1, 0: the video earns a key by frame 640, the tap at 660 on the locked
    // level brings up the unlock panel, and confirming at 680 spends the key. Only the second tap
    // on the level, at 700, starts it.
    const std::string script =
        "520 tap button:HiddenStarterPanel/panelStarter/BtnStart\n"
        "540 tap button:Canvas/PanelMainmenu/PanelMain1/BtnPlay\n"
        "580 tap button:Canvas/PanelMainmenu/PanelSelectLevel/BtnKeyShop\n"
        "600 tap button:Canvas/PanelMainmenu/PanelShopkey/Dialog/BtnVideo\n"
        "640 tap button:Canvas/PanelMainmenu/PanelShopkey/Dialog/BtnBack\n"
        "660 tap " + levels + "Level 2\n"
        "680 tap button:Canvas/PanelMainmenu/PanelSelectLevel/PanelUnlockLevel/Dialog/BtnConfirm\n"
        "700 tap " + levels + "Level 2\n";
    TempDir data;
    nlohmann::json s = runFrames(data, 800, script);
    EXPECT_EQ(s["services"]["shown"]["rewardedVideo"], 1);
    EXPECT_EQ(s["keys"], 0) << "the video's key went on level 2";
    EXPECT_EQ(s["unlockedLevels"], nlohmann::json::array({2}));
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["panels"], nlohmann::json::array({"PanelIngame"}));
}

// The skin meter lives on the level screen because a win's Home button comes
// back to it: opening the screen and coming back after a win each move it.
TEST(BootFlow, HomeAfterAWinReturnsToTheLevelScreenAndTheMeterMovesAStep) {
    const std::string level1 =
        "button:Canvas/PanelMainmenu/PanelSelectLevel/Pages/GridGrouplevel/GroupLevel/Basic/GridLevel/Level 1";
    std::string script =
        "520 tap button:HiddenStarterPanel/panelStarter/BtnStart\n"
        "540 tap button:Canvas/PanelMainmenu/PanelMain1/BtnPlay\n"
        "600 tap " + level1 + "\n";
    // Level 1's recorded run, from the frame after the tap.
    std::ifstream recorded(eng::defaultContentDir() / "levels" / "Level1.input");
    for (std::string line; std::getline(recorded, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int64_t frame = 0;
        std::string rest;
        fields >> frame;
        std::getline(fields, rest);
        // Recorded frame 0 lands on 660, 60 frames after the tap on the level. The rest of the
        // line keeps its leading space, so "30 tap up" becomes "690 tap up".
        script += std::to_string(frame + 660) + rest + "\n";
    }
    // Frame 760 of the recording's own count; the level must be won and its panel up by then.
    script += "1420 tap button:Canvas/PanelWin/Dialog/Buttons/BtnHome\n";
    TempDir data;
    nlohmann::json s = runFrames(data, 1520, script);
    EXPECT_EQ(s["passedLevels"], nlohmann::json::array({1}));
    EXPECT_EQ(s["panels"], nlohmann::json::array({"PanelMainmenu", "PanelSelectLevel"}));
    // A win leaves the time scale at 0, so going Home has to restore it.
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["skinRewardFill"], 20.0) << "one step on opening, one on coming back";
}
