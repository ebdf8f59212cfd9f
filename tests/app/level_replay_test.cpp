// Every shipped level, played headless from its recorded input, is won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/assets.h"
#include "engine/input/input_script.h"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-replay-" + std::to_string(rng()));
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The start-up before --level enters the level (the fade in), and time after
// the last input for the run to reach the flag or the countdown to end.
constexpr int64_t kStartFrames = 60;
constexpr int64_t kAfterLastInput = 420;

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, RecordedInputWins) {
    const int level = GetParam();
    const auto input = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    ASSERT_TRUE(std::filesystem::exists(input)) << input;
    const int64_t frames = kStartFrames + eng::InputScript::load(input.string()).lastFrame() + kAfterLastInput;
    TempDir data;
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", std::to_string(level), "--input",
                                     input.string(), "--frames", std::to_string(frames), "--summary", "--data-dir",
                                     data.path.string()});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    ASSERT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    const auto s = nlohmann::json::parse(out.str());
    EXPECT_EQ(s["level"], level);
    EXPECT_EQ(s["outcome"], "won") << "player ended at " << s["player"].dump();
    EXPECT_EQ(s["deathCount"], 0);
    EXPECT_EQ(s["keys"], 2);  // a first win
    EXPECT_EQ(s["timeScale"], 0.0);
    EXPECT_NE(s["panels"].dump().find("\"PanelWin\""), std::string::npos) << s["panels"].dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 12), [](const auto& info) {
    return "Level" + std::to_string(info.param);
});

// Die in the pit of level 1 past its first safe point, press the lose panel's
// revive button: after the rewarded video the level is rebuilt with the player
// standing at that safe point.
TEST(LevelRevive, AfterARewardedVideoThePlayerStandsAtTheLastSafePoint) {
    TempDir data;
    std::filesystem::create_directories(data.path);
    const auto script = data.path / "revive.input";
    std::ofstream(script) << "0 down right\n77 tap up\n147 tap up\n300 up right\n"
                             "340 tap button:Canvas/PanelLose/Dialog/Buttons/BtnRevive\n";
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", "1", "--input", script.string(),
                                     "--frames", "500", "--summary", "--data-dir", (data.path / "run").string()});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    ASSERT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    const auto s = nlohmann::json::parse(out.str());
    EXPECT_EQ(s["services"]["shown"]["rewardedVideo"], 1);
    EXPECT_EQ(s["deathCount"], 1);
    EXPECT_EQ(s["outcome"], "playing");
    EXPECT_EQ(s["panels"], nlohmann::json::array({"PanelIngame"}));
    // Level 1's first safe point: column 14 on the floor.
    EXPECT_NEAR(s["player"][0].get<double>(), 5.5, 1e-3);
    EXPECT_NEAR(s["player"][1].get<double>(), -2.5, 0.05);
}

TEST(LevelOption, ANumberPastTheLastLevelStopsTheRun) {
    TempDir data;
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", "999", "--frames", "30", "--data-dir",
                                     data.path.string()});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 1);
    EXPECT_NE(err.str().find("--level 999: the game has"), std::string::npos) << err.str();
}

}  // namespace
