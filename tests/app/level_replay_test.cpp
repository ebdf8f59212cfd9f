// Every shipped level's recorded input wins, and wins the same way (on the same
// level frame, at the same place) whichever way the level was entered: --level
// on the command line, its button on the level screen, Replay from the win and
// the lose panel, Home and back. Levels are found on disk, so a level that
// lands later is covered without an edit here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_game.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/core/assets.h"
#include "engine/input/input_script.h"
#include "engine/render/text_mesh.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_attempt.h"
#include "game/core/map.h"
#include "game/core/player_control.h"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-replay-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

std::filesystem::path levelsDir() { return eng::defaultContentDir() / "levels"; }
std::filesystem::path inputOf(int level) { return levelsDir() / ("Level" + std::to_string(level) + ".input"); }

// Every level that ships with its recorded input; gaps are skipped.
std::vector<int> shippedLevels() {
    std::vector<int> out;
    const std::regex name("Level([0-9]+)\\.input");
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(levelsDir(), ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name) && std::filesystem::exists(levelsDir() / ("Level" + m[1].str() + ".json")))
            out.push_back(std::stoi(m[1].str()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// After the last input, time for the run to reach the flag or a countdown to end.
constexpr int64_t kAfterLastInput = 900;
// The fade before --level puts the level in place.
constexpr int64_t kStartFrames = 60;

struct Attempt {
    std::string outcome;
    int64_t levelFrame = -1;
    float x = 0, y = 0;
};

std::ostream& operator<<(std::ostream& o, const Attempt& a) {
    return o << a.outcome << " on level frame " << a.levelFrame << " at (" << a.x << ", " << a.y << ")";
}

int64_t runLength(int level) { return eng::InputScript::load(inputOf(level).string()).lastFrame() + kAfterLastInput; }

nlohmann::json commandLineRun(int level, const std::filesystem::path& data) {
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", std::to_string(level), "--input",
                                     inputOf(level).string(), "--frames",
                                     std::to_string(kStartFrames + runLength(level)), "--summary", "--data-dir",
                                     data.string()});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

const std::string kLevelScreen = "Canvas/PanelMainmenu/PanelSelectLevel/";

std::string levelButton(int level) {
    const int group = (level - 1) / 15;
    return kLevelScreen + "Pages/GridGrouplevel/GroupLevel" + (group ? "[" + std::to_string(group) + "]" : "") +
           "/Basic/GridLevel/Level " + std::to_string(level);
}

// A player's session from the splash: the level's recorded input restarts on
// the frame after each time the level is put in place.
class Session {
public:
    explicit Session(int level, const std::string& scene = "Start")
        : level_(level), game_(options(scene)), script_(game_.addScript()) {
        std::ifstream in(inputOf(level));
        std::stringstream text;
        text << in.rdbuf();
        input_ = text.str();
        // No first-run wipe, and one key to unlock the level with.
        game_.store().setInt("Molandau", 1);
        game_.store().setInt("KeyCount", 1);
    }

    GameplayControl& gameplay() { return *GameplayControl::_instance; }
    eng::World& world() { return game_.world(); }
    bool active(const std::string& path) {
        eng::GameObject* o = game_.world().findByPath(path);
        return o && o->activeInHierarchy();
    }
    void tap(const std::string& path) { game_.input().queueButton(path, eng::ButtonAction::Tap); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }

    void splashToLevelScreen() {
        ASSERT_TRUE(framesUntil([&] { return active("HiddenStarterPanel/panelStarter/BtnStart"); }, 900));
        tap("HiddenStarterPanel/panelStarter/BtnStart");
        frames(20);
        tap("Canvas/PanelMainmenu/PanelMain1/BtnPlay");
        frames(40);
    }

    // Taps the level's button until the level starts: a locked level is
    // unlocked with a key first, a button that jumped away is tapped again.
    void tapLevelButton() {
        const int64_t before = gameplay().levelStartFrame;
        for (int tries = 0; tries < 20 && gameplay().levelStartFrame == before; ++tries) {
            if (active(kLevelScreen + "PanelUnlockLevel")) tap(kLevelScreen + "PanelUnlockLevel/Dialog/BtnConfirm");
            else tap(levelButton(level_));
            frames(3);
            if (gameplay().FlashScene && gameplay().FlashScene->gameObject().activeInHierarchy())
                framesUntil([&] { return gameplay().levelStartFrame != before; }, 120);
            frames(10);
        }
        ASSERT_NE(gameplay().levelStartFrame, before) << "level " << level_ << " did not start from its button";
    }

    // What --level does, in the game scene.
    void enterAsCommandLine() {
        frames(5);
        const int64_t before = gameplay().levelStartFrame;
        gameplay().PlayTweenSelectLevel(level_);
        gameplay().CurrentIDLevel = level_;
        ASSERT_TRUE(framesUntil([&] { return gameplay().levelStartFrame != before; }, 120));
    }

    // Plays the level's input from its start to the end of the attempt.
    Attempt play() {
        const bool ended = framesUntil([] { return level_attempt::outcome() != level_attempt::Outcome::Playing; },
                                       static_cast<int>(runLength(level_)));
        Attempt a;
        a.outcome = level_attempt::name(level_attempt::outcome());
        if (!ended) return a;
        if (auto* clock = game_.world().system<level_attempt::AttemptClock>(); clock && clock->endedOn())
            a.levelFrame = *clock->endedOn();
        if (PlayerControl* p = Control::CurrentPlayer.get()) {
            a.x = p->transform().position().x;
            a.y = p->transform().position().y;
        }
        return a;
    }

    // Lets go of what the input held, then presses a panel button.
    void leaveBy(const std::string& button) {
        script_.setOrigin(kNever);
        game_.input().releaseAll();
        frames(10);
        ASSERT_TRUE(active(button)) << button;
        playInput_ = true;
        tap(button);
        frames(1);
    }

    // Replays from the win panel without the input, dies, and replays from the lose panel.
    void dieAndReplay() {
        script_.setOrigin(kNever);
        game_.input().releaseAll();
        frames(10);
        playInput_ = false;
        const int64_t before = gameplay().levelStartFrame;
        tap("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
        ASSERT_TRUE(framesUntil([&] { return gameplay().levelStartFrame != before; }, 10));
        frames(20);
        ASSERT_TRUE(Control::CurrentPlayer);
        Control::CurrentPlayer->Lose();
        ASSERT_TRUE(framesUntil([&] { return active("Canvas/PanelLose"); }, 120));
        frames(20);
        leaveBy("Canvas/PanelLose/Dialog/Buttons/BtnReplay");
    }

private:
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max() / 4;
    static eng::BootOptions options(const std::string& scene) {
        eng::BootOptions o;
        o.scene = scene;
        return o;
    }
    void frame() {
        game_.frame();
        // The level was put in place on this frame: its input starts on the next.
        const int64_t start = GameplayControl::_instance ? GameplayControl::_instance->levelStartFrame : -1;
        if (start != lastStart_) {
            lastStart_ = start;
            script_ = eng::InputScript::parse(input_, inputOf(level_).string());
            script_.bind(game_.input());
            script_.setOrigin(playInput_ ? start : kNever);
        }
    }

    int level_;
    app::HeadlessGame game_;
    eng::InputScript& script_;
    std::string input_;
    int64_t lastStart_ = -1;
    bool playInput_ = true;
};

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, RecordedInputWinsTheSameWayOnEveryWayIn) {
    const int level = GetParam();
    TempDir data;
    const nlohmann::json s = commandLineRun(level, data.path);
    EXPECT_EQ(s["level"], level);
    ASSERT_EQ(s["outcome"], "won") << "player ended at " << s["player"].dump();
    EXPECT_EQ(s["deathCount"], 0);
    EXPECT_EQ(s["keys"], 2);  // a first win
    EXPECT_EQ(s["timeScale"], 0.0);
    EXPECT_NE(s["panels"].dump().find("\"PanelWin\""), std::string::npos) << s["panels"].dump();
    const Attempt expected{"won", s["levelFrame"].get<int64_t>(), s["player"][0].get<float>(), s["player"][1].get<float>()};

    Session session(level);
    auto same = [&](const char* way, const Attempt& a) {
        EXPECT_TRUE(a.outcome == expected.outcome && a.levelFrame == expected.levelFrame && a.x == expected.x &&
                    a.y == expected.y)
            << "level " << level << " entered by " << way << ": " << a << "; by --level: " << expected;
    };
    session.splashToLevelScreen();
    session.tapLevelButton();
    same("its button after the splash", session.play());
    session.leaveBy("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
    same("Replay on the win panel", session.play());
    session.leaveBy("Canvas/PanelWin/Dialog/Buttons/BtnHome");
    session.tapLevelButton();
    same("Home and its button again", session.play());
    session.dieAndReplay();
    same("Replay on the lose panel", session.play());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::ValuesIn(shippedLevels()), [](const auto& info) {
    return "Level" + std::to_string(info.param);
});

// Coins taken, then the level replayed with coins left: the new attempt starts
// with every coin and the full count, and its recorded input wins on the last
// coin, on the same frame as a first attempt.
TEST(CoinLevelReplay, ReplayWithCoinsLeftStartsFromEveryCoinAndTheFullCount) {
    const int level = 3;  // four coins to collect, one of which stays
    TempDir data;
    const nlohmann::json fresh = commandLineRun(level, data.path);
    ASSERT_EQ(fresh["outcome"], "won");
    auto coins = [](eng::World& w) {
        int n = 0;
        w.walkActive([&](eng::GameObject& o) {
            n += o.tag == "Coin" && !o.destroying();
            return true;
        });
        return n;
    };
    Session session(level, "Game");
    session.enterAsCommandLine();
    Map* first = session.gameplay().CurrentMap.get();
    ASSERT_TRUE(first);
    const int all = first->Coin, placed = coins(session.world());
    auto leftAfterReplay = [&](const char* how, const std::string& button) {
        ASSERT_TRUE(session.framesUntil([&] { return session.gameplay().CurrentMap->Coin <= all - 2; }, 600)) << how;
        ASSERT_LT(coins(session.world()), placed);
        if (button.find("PanelLose") != std::string::npos) {
            Control::CurrentPlayer->Lose();
            ASSERT_TRUE(session.framesUntil([&] { return session.active("Canvas/PanelLose"); }, 120));
        } else {
            // The pause button may run away instead of pausing: press it until it pauses.
            ASSERT_TRUE(session.framesUntil(
                [&] {
                    if (!session.active("Canvas/PanelPause")) session.tap("Canvas/PanelIngame/ButtonPause");
                    return session.active("Canvas/PanelPause");
                },
                60));
        }
        session.leaveBy(button);
        Map* map = session.gameplay().CurrentMap.get();
        ASSERT_TRUE(map && map != first) << how;
        EXPECT_EQ(map->Coin, all) << how;
        EXPECT_EQ(map->BoardText->text, "Collect " + std::to_string(all) + " Coins") << how;
        session.frames(2);  // the old level goes at the end of its frame
        EXPECT_EQ(coins(session.world()), placed) << how;
        const Attempt a = session.play();
        EXPECT_EQ(a.outcome, "won") << how;
        EXPECT_EQ(a.levelFrame, fresh["levelFrame"].get<int64_t>()) << how;
        EXPECT_EQ(coins(session.world()), 0) << how << ": won with coins still there";
        EXPECT_EQ(session.gameplay().CurrentMap->Coin, 0) << how;
        first = session.gameplay().CurrentMap.get();
    };
    // (The first attempt is won here too; the second is replayed from the win panel.)
    leftAfterReplay("Replay on the pause panel", "Canvas/PanelPause/Dialog/Buttons/BtnReplay");
    session.leaveBy("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
    first = session.gameplay().CurrentMap.get();
    leftAfterReplay("Replay on the lose panel", "Canvas/PanelLose/Dialog/Buttons/BtnReplay");
}

// Die in the pit of level 1 past its first safe point, press the lose panel's
// revive button: after the rewarded video the level is rebuilt with the player
// standing at that safe point.
TEST(LevelRevive, AfterARewardedVideoThePlayerStandsAtTheLastSafePoint) {
    TempDir data;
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
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", "999", "--frames", "30",
                                     "--data-dir", data.path.string()});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 1);
    EXPECT_NE(err.str().find("--level 999: the game has"), std::string::npos) << err.str();
}

}  // namespace
