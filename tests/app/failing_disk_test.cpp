// A level won while the disk refuses writes, then a restart: what the run
// showed was earned, and it is on disk once the disk takes writes again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/store/key_value_store.h"
#include "tests/engine/store/failing_vfs.h"

namespace {

using eng::test::FailingVfs;
using Mode = FailingVfs::Mode;

// Plays a level to a win while the store's disk refuses writes, lets the disk recover in the same
// run, then starts again on the same directory to see what was saved. The fixture owns the failing
// disk and publishes it through g_vfs, which the "disk" script action uses to change its mode in
// mid-run. The test body sets the fault directly only after the earlier progress is stored, and
// the script lifts it. The same body runs once for a full disk and once for a read-only one.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-disk-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Not owned. The script action is registered before any fixture exists, so it reaches the current
// test's disk through this pointer, which is null between tests.
FailingVfs* g_vfs = nullptr;

// "FRAME disk works|full|readonly": the device changes while the game runs.
const bool kDiskAction = [] {
    // The first function checks the arguments, returning an empty string to accept them or the
    // error text; the second applies the line when its frame comes.
    eng::InputScript::addAction(
        "disk", {[](const std::vector<std::string>& args) -> std::string {
                     return args.size() == 1 && (args[0] == "works" || args[0] == "full" || args[0] == "readonly")
                                ? ""
                                : "disk takes works, full or readonly";
                 },
                 [](eng::World&, const eng::ScriptLine& line) {
                     const std::string& m = line.args[0];
                     // Anything but works or full falls through to read-only, which relies on the
                     // check above having refused other words.
                     g_vfs->set(m == "works" ? Mode::Works : m == "full" ? Mode::DiskFull : Mode::ReadOnly);
                 }});
    return true;
}();

nlohmann::json run(const std::filesystem::path& data, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--scene", "Game", "--summary", "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = app::parseOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

struct Case {
    const char* name;
    Mode fault;
};

class FailingDisk : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { g_vfs = &vfs_; }
    void TearDown() override { g_vfs = nullptr; }
    // The stores are opened without being handed this object, so it has to be the default for the
    // fault to reach them.
    FailingVfs vfs_{/*makeDefault=*/true};
};

TEST_P(FailingDisk, AWinDuringTheFaultIsShownThenSavedWhenTheDiskRecovers) {
    TempDir data;
    {
        // Earlier progress: levels 1 to 40 passed but for level 1 itself.
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(data.path));
        // Gives "0-2-3-...-40": 40 entries with 0 in level 1's place. After the win the summary
        // must list 40 levels with 1 first.
        std::string passed = "0";
        for (int level = 2; level <= 40; ++level) passed += "-" + std::to_string(level);
        store.setString("LevelPass", passed);
        // A first win is worth 2 keys, hence the 80 expected below.
        store.setInt("KeyCount", 78);
        store.setInt("Molandau", 1);
    }
    // Level 1 won from its recorded input while the disk refuses writes; the
    // disk recovers later in the run.
    const auto input = eng::defaultContentDir() / "levels" / "Level1.input";
    const int64_t last = eng::InputScript::load(input.string()).lastFrame();
    std::ifstream recorded(input);
    std::stringstream script;
    // The newline keeps the first added line apart from a recording that ends without one. With a
    // last input on frame 300, the disk works again at 700 and the background line follows at 710,
    // when writes can succeed.
    script << recorded.rdbuf() << "\n" << last + 400 << " disk works\n" << last + 410 << " background 1\n";
    const auto scriptFile = data.path / "fault.input";
    std::ofstream(scriptFile) << script.str();

    vfs_.set(GetParam().fault);
    // The log check after the run must match a message from this run, not one left by an earlier
    // test.
    eng::log::clearRecent();
    const auto played = run(data.path, {"--level", "1", "--input", scriptFile.string(), "--frames",
                                        std::to_string(60 + last + 450)});
    // Proves the fault really took effect, as the test would otherwise pass on a working disk. A
    // full disk shows in the count of refused writes, a read-only one in the log.
    if (GetParam().fault == Mode::DiskFull) EXPECT_GT(vfs_.refusals(), 0);
    else EXPECT_TRUE(eng::log::recentContains("cannot be written"));
    EXPECT_EQ(played["outcome"], "won");
    EXPECT_EQ(played["keys"], 80);
    ASSERT_TRUE(played["passedLevels"].is_array());
    EXPECT_EQ(played["passedLevels"].size(), 40u);
    EXPECT_EQ(played["passedLevels"][0], 1);

    vfs_.set(Mode::Works);
    // No level or input is given, so nothing can be won again here and the totals have to come
    // from what was saved.
    const auto restarted = run(data.path, {"--frames", "5"});
    EXPECT_EQ(restarted["keys"], 80);
    EXPECT_EQ(restarted["passedLevels"], played["passedLevels"]);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDisk,
                         ::testing::Values(Case{"DiskFull", Mode::DiskFull}, Case{"ReadOnly", Mode::ReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
