/*
 * Sends each message to standard error, to an optional file and to a bounded list in memory, all
 * held in one shared state. write() filters by level and builds the line before taking the mutex,
 * then does all the output under it, so lines from different threads do not mix and the file and
 * the list agree on their order.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>

namespace eng::log {
namespace {

constexpr std::size_t kRecentMax = 1000;

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::deque<std::string> recent;
    // Atomic because the setters and write() use these two without the mutex or before it; a line
    // below the level is dropped without locking.
    std::atomic<LogLevel> minLevel{LogLevel::Info};
    std::atomic<bool> echo{true};
};

// Never destroyed, so objects logging from their static destructors stay safe;
// every line is flushed as it is written, so nothing waits in a buffer at exit.
State& state() {
    static State* s = new State;
    return *s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

// One call, one line: a line break inside a message would split it in two.
std::string formatLine(LogLevel level, std::string_view message) {
    std::string line;
    // The longest prefix, "[WARNING] ", is 10 characters and the line break one more, so 12 avoids
    // a second allocation.
    line.reserve(message.size() + 12);
    line += '[';
    line += levelName(level);
    line += "] ";
    for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    return line;
}

// The caller must hold the mutex. At the limit the oldest message goes before the new one is
// added.
void remember(State& s, std::string_view message) {
    if (s.recent.size() >= kRecentMax) s.recent.pop_front();
    s.recent.emplace_back(message);
}

}  // namespace

void openFile(const std::filesystem::path& dataDir) {
    State& s = state();
    // A folder that cannot be created does not throw; the fopen below then fails and that is what
    // gets reported.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = dataDir / "log.txt";
    std::FILE* file = std::fopen(path.c_str(), "a");
    {
        std::lock_guard lock(s.mutex);
        // The previous file is closed even when the new one did not open, leaving standard error
        // as the only output.
        if (s.file) std::fclose(s.file);
        s.file = file;
    }
    // Must stay outside the block above: error() locks the same mutex, which is not recursive.
    if (!file) error("Cannot open the log file " + path.string());
}

void closeFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void setMinLevel(LogLevel level) { state().minLevel = level; }

void setEchoToStderr(bool on) { state().echo = on; }

void write(LogLevel level, std::string_view message) {
    State& s = state();
    if (level < s.minLevel.load()) return;
    const std::string line = formatLine(level, message);
    std::lock_guard lock(s.mutex);
    if (s.echo.load()) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fflush(s.file);
    }
    // Keeps the message as given, so its line breaks survive here and searches do not see the
    // level prefix.
    remember(s, message);
}

std::vector<std::string> recent() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

void clearRecent() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

bool recentContains(std::string_view needle) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const std::string& line : s.recent) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace eng::log
