// The solver from scratch on three small levels that each ask for one thing:
// a jump, waiting without a jump, and not holding right. Each win it reports
// has been played back the way --level plays an input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "tools/solver/solver.h"

namespace {

std::filesystem::path fixture(const char* name) {
    return eng::defaultContentDir().parent_path() / "tests/tools/solver/fixtures" / name;
}

struct Case {
    const char* file;
    std::function<void(const solver::SolveReport&)> check;
};

class SolverOnALevel : public ::testing::TestWithParam<Case> {};

TEST_P(SolverOnALevel, FindsAWinThatPlaysBackAsAnInputScript) {
    solver::SolveOptions o;
    o.setup.level = 1;
    o.setup.levelFile = fixture(GetParam().file);
    o.setup.maxFrames = 30 * 60;
    o.timeLimit = 120;
    eng::log::setMinLevel(eng::LogLevel::Warning);
    const solver::SolveReport r = solver::solve(o);
    ASSERT_TRUE(r.won) << r.problem;
    EXPECT_GT(r.winFrame, 0);
    EXPECT_FALSE(eng::InputScript::parse(r.script, GetParam().file).lines().empty()) << r.script;
    GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SolverOnALevel,
    ::testing::Values(
        Case{"one_jump.json",
             [](const solver::SolveReport& r) { EXPECT_NE(r.script.find("tap up"), std::string::npos) << r.script; }},
        Case{"wait.json",
             [](const solver::SolveReport& r) {
                 // Three seconds of countdown after the map's 0.2 s set-up, and never a jump.
                 EXPECT_GE(r.winFrame, 3 * 60);
                 EXPECT_EQ(r.script.find("tap up"), std::string::npos) << r.script;
             }},
        Case{"right_dies.json",
             [](const solver::SolveReport& r) {
                 EXPECT_NE(r.script.find("down left"), std::string::npos) << r.script;
                 ASSERT_FALSE(r.deathSpots.empty());
                 int64_t sum = 0;
                 for (const auto& d : r.deathSpots) sum += d.count;
                 EXPECT_EQ(sum, r.deaths);
             }}),
    [](const auto& info) {
        const std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

}  // namespace
