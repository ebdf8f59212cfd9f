// A phone may kill a game in the background. The game binary is killed with
// SIGKILL inside level 3 after its first safe point; the next start offers to
// carry on, and carrying on puts the player at that safe point.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"

extern char** environ;

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path = std::filesystem::temp_directory_path() / ("trapline-kill-" + std::to_string(rng()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The game binary beside this test's folder (build/<config>/app/trapline).
std::filesystem::path gameBinary() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "trapline";
}

bool logHas(const std::filesystem::path& dir, const std::string& needle) {
    std::ifstream in(dir / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str().find(needle) != std::string::npos;
}

}  // namespace

TEST(ResumeAfterKill, ARunKilledPastTheFirstSafePointOffersToCarryOnFromIt) {
    TempDir dir;
    const auto data = dir.path / "data";
    const auto walk = dir.path / "walk.input";
    // Level 3 from the splash: run right past the first safe point, then stand still.
    std::ofstream(walk) << "0 down right\n150 up right\n";
    const std::string binary = gameBinary().string();
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    std::vector<std::string> args{binary, "--headless", "--level", "3", "--input", walk.string(),
                                  "--frames", "200000", "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    // Wait for the safe point's write, however fast the machine; then no warning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool saved = false;
    while (!(saved = logHas(data, "Resume point: level 3 at Safe1")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved) << "the run never passed the first safe point";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The next start: the title page offers to carry on; carry on.
    const auto tap = dir.path / "continue.input";
    std::ofstream(tap) << "520 tap button:HiddenStarterPanel/panelStarter/BtnStart\n"
                          "530 tap button:Canvas/PanelMainmenu/PanelMain1/PanelResume/Dialog/BtnContinue\n";
    auto parsed = app::parseOptions(
        {"--headless", "--frames", "700", "--summary", "--input", tap.string(), "--data-dir", data.string()});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::ostringstream out, err;
    ASSERT_EQ(app::run(parsed.options, out, err), 0) << err.str();
    const auto s = nlohmann::json::parse(out.str());
    EXPECT_TRUE(logHas(data, "Offering to carry on with level 3"));
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["outcome"], "playing");
    EXPECT_EQ(s["panels"], nlohmann::json::array({"PanelIngame"}));
    // Level 3's first safe point: column 12 on the floor.
    EXPECT_NEAR(s["player"][0].get<double>(), 3.5, 1e-3);
    EXPECT_NEAR(s["player"][1].get<double>(), -2.5, 0.05);
}
