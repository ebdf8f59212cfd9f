/*
 * Checks the logger through its two outputs, the file log.txt in a directory and the in-memory
 * list of recent messages. The log functions act on state shared by the whole process, so the
 * fixture gives each test an empty temporary directory and puts level, echo and recent list back
 * afterwards. A test opens the file, logs, then compares the lines read back from disk with
 * log::recent().
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> fileLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string; dir_
        // takes the finished name afterwards.
        std::string pattern = (fs::temp_directory_path() / "trapline-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log::setEchoToStderr(false);
        log::setMinLevel(LogLevel::Info);
        log::clearRecent();
    }
    void TearDown() override {
        // Closed before the directory is removed, so the next test cannot go on writing to this
        // one's file.
        log::closeFile();
        log::setEchoToStderr(true);
        log::setMinLevel(LogLevel::Info);
        log::clearRecent();
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a failed cleanup does not
        // fail the test.
        fs::remove_all(dir_, ec);
    }
    fs::path logFile() const { return dir_ / "log.txt"; }
    fs::path dir_;
};

TEST_F(LogTest, LinesCarryTheirLevelAndLowerLevelsAreDropped) {
    log::openFile(dir_);
    log::setMinLevel(LogLevel::Debug);
    log::debug("d");
    log::info("i");
    log::warning("w");
    // The newline becomes a space in the file, which keeps one message to one line; the recent
    // list keeps the text as given.
    log::error("two\nlines");
    log::setMinLevel(LogLevel::Warning);
    log::info("dropped");
    log::error("e");
    EXPECT_EQ(fileLines(logFile()),
              (std::vector<std::string>{"[DEBUG] d", "[INFO] i", "[WARNING] w", "[ERROR] two lines", "[ERROR] e"}));
    EXPECT_EQ(log::recent(), (std::vector<std::string>{"d", "i", "w", "two\nlines", "e"}));
    EXPECT_TRUE(log::recentContains("two"));
    EXPECT_FALSE(log::recentContains("dropped"));
}

TEST_F(LogTest, TheFileIsAppendedAcrossOpensAndClosed) {
    log::openFile(dir_);
    log::info("first run");
    log::closeFile();
    log::openFile(dir_);
    log::info("second run");
    log::closeFile();
    // With no file open the message still reaches the recent list.
    log::info("after close");
    EXPECT_EQ(fileLines(logFile()), (std::vector<std::string>{"[INFO] first run", "[INFO] second run"}));
    EXPECT_TRUE(log::recentContains("after close"));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    const std::string padding(300, 'x');
    log::openFile(dir_);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it; padding can be shared because the threads are
        // joined before it goes away.
        threads.emplace_back([t, &padding] {
            for (int n = 0; n < kLines; ++n) {
                log::info("t" + std::to_string(t) + " n" + std::to_string(n) + " " + padding);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    // Read while the log is still open, so each line must have reached the file by the time its
    // call returned.
    const std::vector<std::string> lines = fileLines(logFile());
    ASSERT_EQ(lines.size(), std::size_t{kThreads * kLines});
    const std::regex shape("\\[INFO\\] t(\\d+) n(\\d+) x{300}");
    std::map<int, int> nextOfThread;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        // Each thread's lines arrive in the order it wrote them.
        EXPECT_EQ(std::stoi(m[2]), nextOfThread[std::stoi(m[1])]++);
    }
    // The ring keeps only the newest lines, in the file's order.
    const std::vector<std::string> recent = log::recent();
    ASSERT_EQ(recent.size(), 1000u);
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // 8 * 400 = 3200 lines were written and 1000 kept, so recent[0] pairs with lines[2200].
        EXPECT_EQ("[INFO] " + recent[i], lines[lines.size() - recent.size() + i]);
    }
}

}  // namespace
}  // namespace eng
