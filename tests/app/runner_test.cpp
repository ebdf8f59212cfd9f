// Whole headless runs in-process: determinism, the summary and failures.
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/options.h"
#include "engine/core/assets.h"
#include "app/runner.h"
#include "engine/input/input_script.h"

namespace {

// Each instance makes its own folder, named with a random 64-bit number so that concurrent test
// processes do not share one, and deletes it with everything in it on leaving scope. Keep it a
// plain local: a copy would hold the same path, and the first of the two to be destroyed would
// delete the folder under the other.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-run-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

struct RunResult {
    int code;
    std::string out, err;
};

// Goes through the real option parser and captures both streams in memory. The check on the parse
// is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value, so
// after a parse error the failure is recorded and the run still goes ahead.
RunResult runWith(std::vector<std::string> args) {
    auto parsed = app::parseOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    int code = app::run(parsed.options, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(Runner, SameSeedSameRunAndASummaryLine) {
    TempDir data;
    auto args = std::vector<std::string>{"--headless", "--scene", "Demo", "--frames", "90", "--seed", "7", "--summary",
                                         "--data-dir", data.path.string()};
    RunResult a = runWith(args);
    // The same arguments mean the same data directory, so the second run starts in a folder the
    // first has already used and must still print identical output.
    RunResult b = runWith(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Parsing the whole of the output also proves that nothing but the summary was printed there,
    // since text before or after the JSON value makes parse throw.
    auto s = nlohmann::json::parse(a.out);
    EXPECT_EQ(s["frames"], 90);
    EXPECT_EQ(s["scene"], "Demo");
    // 90 frames lasting 1.5 s means a headless frame is 1/60 s.
    EXPECT_NEAR(s["seconds"].get<double>(), 1.5, 1e-9);
    EXPECT_TRUE(std::filesystem::exists(data.path / "log.txt"));
    EXPECT_TRUE(std::filesystem::exists(data.path / "store.db"));
}

TEST(Runner, BadSceneDataStopsTheRunWithFileObjectAndField) {
    TempDir data, content;
    // A content folder that is the shipped one but for its scenes.
    const std::filesystem::path shipped = eng::defaultContentDir();
    // Links keep the setup cheap, and cleanup leaves the shipped files alone: remove_all deletes a
    // symbolic link itself and does not follow it.
    for (auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            std::filesystem::create_directory_symlink(entry.path(), content.path / entry.path().filename());
    std::filesystem::create_directories(content.path / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the run reads it.
    std::ofstream(content.path / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "Stage", "children": [{"name": "Ball", "components": [{"type": "TweenScale", "duration": "long"}]}]}]})";
    ::setenv("TRAPLINE_CONTENT", content.path.c_str(), 1);
    // The environment belongs to the whole process, so the shipped path is put back right after
    // this call and before the checks; tests that follow would otherwise look for content in a
    // deleted folder.
    RunResult r = runWith({"--headless", "--scene", "Broken", "--data-dir", data.path.string()});
    ::setenv("TRAPLINE_CONTENT", shipped.c_str(), 1);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Broken.json: object 'Stage/Ball': field 'TweenScale.duration' (float): expected a number"),
              std::string::npos)
        << r.err;
}

TEST(Runner, InputScriptErrorsNameTheLine) {
    const char* cases[][2] = {
        {"0 down left\n5 jump space\n", "script.txt:2: unknown action 'jump'"},
        {"0 down left\n# fine\n3 tap rocket\n", "script.txt:3: unknown target 'rocket'"},
        {"x down left\n", "script.txt:1: 'x' is not a frame number (0 to 100000000)"},
        {"4 drag 0,0 10 5\n", "script.txt:1: drag takes X1,Y1 X2,Y2 FRAMES (points within 100000 units, 1 to 100000000 frames)"},
        {"4 drag 0,0 10,10 9223372036854775807\n", "script.txt:1: drag takes X1,Y1 X2,Y2 FRAMES (points within 100000 units, 1 to 100000000 frames)"},
        {"4 drag nan,nan inf,inf 5\n", "script.txt:1: drag takes X1,Y1 X2,Y2 FRAMES (points within 100000 units, 1 to 100000000 frames)"},
        {"4 drag 0,0 1e300,0 5\n", "script.txt:1: drag takes X1,Y1 X2,Y2 FRAMES (points within 100000 units, 1 to 100000000 frames)"},
        {"9223372036854775807 tap up\n", "script.txt:1: '9223372036854775807' is not a frame number (0 to 100000000)"},
    };
    for (auto& c : cases) {
        try {
            eng::InputScript::parse(c[0], "script.txt");
            ADD_FAILURE() << "accepted " << c[0];
        } catch (const eng::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c[1]);
        }
    }
    // The lines are deliberately out of order, 10, 2, 12, and the sorted result must start with 2.
    auto ok = eng::InputScript::parse("10 tap button:Canvas/Pause # pause\n2 down right\n12 drag -100,0 100,0 8\n", "s");
    ASSERT_EQ(ok.lines().size(), 3u);
    EXPECT_EQ(ok.lines()[0].frame, 2) << "sorted by frame";
    // A drag lasts beyond the line that starts it: frame 12 plus 8 frames gives 20.
    EXPECT_EQ(ok.lastFrame(), 20);
    auto spaced = eng::InputScript::parse("5 tap button:Canvas/Pages/Level 12  # a name with a space\n", "s");
    ASSERT_EQ(spaced.lines().size(), 1u);
    // The space inside the name stays, while the two spaces before the # are dropped.
    EXPECT_EQ(spaced.lines()[0].args[0], "button:Canvas/Pages/Level 12");
}

// Input the run cannot use stops it with a message, rather than running on
// as if nothing were asked.
TEST(Runner, AScriptThatIsAFolderOrASceneThatIsNotThereStopsTheRun) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--input", data.path.string()}, data.path.string() + ": not an input script file"},
        {{"--until-scene", "Gaem"}, "--until-scene Gaem: there is no such scene"},
        {{"--until-scene", "../scenes/Game"}, "--until-scene ../scenes/Game: there is no such scene"},
    };
    for (const Case& c : cases) {
        // The run gets a subfolder for its data, while the first case passes the parent, which
        // TempDir has already created, as the script.
        std::vector<std::string> args = {"--headless", "--scene", "Demo", "--frames", "5", "--data-dir",
                                         (data.path / "run").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = runWith(args);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, CommandLineErrors) {
    // An empty second entry means the option is passed with no value at all, so the last pair
    // tests a missing scene name and not an empty one.
    const char* bad[][2] = {{"--screen", "wide"}, {"--frames", "-3"}, {"--seed", "abc"}, {"--bogus", ""},
                            {"--screen", "16384x16384"}, {"--screen", "8192x8192"}, {"--screen", "0x720"},
                            {"--scene", "../scenes/Game"}, {"--scene", "/etc/passwd"}, {"--scene", ".hidden"},
                            {"--scene", ""}};
    for (auto& b : bad) {
        std::vector<std::string> args{b[0]};
        if (*b[1]) args.push_back(b[1]);
        EXPECT_FALSE(app::parseOptions(args).error.empty()) << b[0];
    }
    auto ok = app::parseOptions({"--screen", "1024x768", "--frames", "3"});
    // The size limit is probed from both sides: 7680x4320, about 33 million pixels, is accepted,
    // while 8192x8192, about 67 million, is refused above.
    EXPECT_TRUE(app::parseOptions({"--screen", "7680x4320", "--scene", "Game"}).error.empty());
    EXPECT_TRUE(app::parseOptions({"--screen", "2160x3840"}).error.empty()) << "a phone held upright";
    EXPECT_EQ(ok.options.screenWidth, 1024);
    EXPECT_EQ(ok.options.screenHeight, 768);
    EXPECT_EQ(ok.options.frames.value(), 3);
}
