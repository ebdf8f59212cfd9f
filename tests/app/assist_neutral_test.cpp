// The aids only watch and draw. Every shipped level's winning input, replayed
// with every aid off, still wins; replayed with the aids on and the level's
// store full of earlier deaths (twenty marks, six deaths in a row, so the trap
// outline and the winning ghost show too), it plays out exactly the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/assets.h"
#include "engine/input/input_script.h"
#include "engine/store/key_value_store.h"

namespace {

// The random name keeps the two runs from sharing a store or an event log.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-neutral-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

struct Played {
    nlohmann::json summary;
    std::string events;  // without the hints' own events
};

// Runs the whole app headless on the level's recorded input and gathers what can be compared. Each
// run needs its own data folder, since the events are read from the log there.
Played play(int level, const std::filesystem::path& data, int64_t frames) {
    const auto input = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    auto parsed = app::parseOptions({"--headless", "--scene", "Game", "--level", std::to_string(level), "--input",
                                     input.string(), "--frames", std::to_string(frames), "--summary", "--data-dir",
                                     data.string()});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    Played r;
    r.summary = nlohmann::json::parse(out.str());
    r.summary.erase("seconds");  // the virtual clock also counts the services' simulated waits
    std::ifstream in(data / "events.jsonl");
    std::string line;
    // Hint events are left out because they belong to the aids. Each other line is cut to start at
    // its "name" key, so what comes before it is not compared; substr throws if the key is
    // missing.
    while (std::getline(in, line))
        if (line.find("\"Hint_") == std::string::npos) r.events += line.substr(line.find("\"name\"")) + "\n";
    return r;
}

// fill is a plain function pointer, so its lambdas cannot capture and get the level as an
// argument. The store is destroyed on return, before play() uses the same folder.
void seed(const std::filesystem::path& data, void (*fill)(eng::KeyValueStore&, int), int level) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(data));
    fill(store, level);
}

std::vector<int> shippedLevels() {
    std::vector<int> levels;
    // Numbers without an input file are skipped, so gaps are allowed.
    for (int n = 1; n <= 70; ++n)
        if (std::filesystem::exists(eng::defaultContentDir() / "levels" / ("Level" + std::to_string(n) + ".input")))
            levels.push_back(n);
    return levels;
}

class AidsChangeNothing : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(AidsChangeNothing, TheRecordedInputPlaysTheSameWithEveryAidOffAndOn) {
    const int level = GetParam();
    const auto input = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    // Goes 480 frames past the script's last one, so a last frame of 1000 gives 1480, and the same
    // count serves both runs.
    const int64_t frames = 60 + eng::InputScript::load(input.string()).lastFrame() + 420;

    TempDir off;
    seed(off.path, [](eng::KeyValueStore& s, int) {
        for (const char* key : {"Assist_DeathMarks", "Assist_Ghost", "Assist_Hints", "Assist_Resume",
                                "Assist_LeftHanded"})
            s.setInt(key, 0);
        s.setInt("Assist_Speed", 100);
    }, level);
    const Played plain = play(level, off.path, frames);
    EXPECT_EQ(plain.summary["outcome"], "won") << "level " << level << " ended at " << plain.summary["player"].dump();

    TempDir on;
    seed(on.path, [](eng::KeyValueStore& s, int n) {
        std::string marks;
        // Builds twenty marks from "-6,-2.5" to "13,-2.5", joined by semicolons with none at the
        // front.
        for (int i = 0; i < 20; ++i) marks += (i ? ";" : "") + std::to_string(-6 + i) + ",-2.5";
        s.setString("Assist_Marks_" + std::to_string(n), marks);
        s.setString("Assist_Streak_" + std::to_string(n), "6;0,-2.5;");
    }, level);
    const Played aided = play(level, on.path, frames);
    // Two empty logs would also compare equal.
    EXPECT_NE(aided.events.size(), 0u);
    EXPECT_EQ(aided.summary, plain.summary);
    EXPECT_EQ(aided.events, plain.events);
    // The raw log is read again because play() dropped the hint events; without one, the match
    // above would not show that the aids had run.
    std::ifstream log(on.path / "events.jsonl");
    std::stringstream all;
    all << log.rdbuf();
    EXPECT_NE(all.str().find("Hint_"), std::string::npos) << "the hints did show";
}

// Names each case after its level, such as Level7, so a failure or a test filter points at one
// level.
INSTANTIATE_TEST_SUITE_P(Levels, AidsChangeNothing, ::testing::ValuesIn(shippedLevels()), [](const auto& info) {
    return "Level" + std::to_string(info.param);
});
