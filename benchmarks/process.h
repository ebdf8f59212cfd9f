// Runs the game binary as a whole process, for figures that include start-up,
// the dynamic linker and the exit: its exit code, what it printed, its CPU and
// its peak resident memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct ProcessRun {
    int exitCode = -1;
    std::string out;       // standard output
    double startedAt = 0;  // CLOCK_MONOTONIC seconds just before the spawn
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system, every thread
    double peakRssMb = 0;
};

/// Runs `args` (args[0] the binary) with the environment changed by `env`
/// (an empty value removes the variable); standard error is discarded.
inline ProcessRun runProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    ProcessRun r;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (!env.count(kv.substr(0, kv.find('=')))) envStrings.push_back(kv);
    }
    for (const auto& [k, v] : env)
        if (!v.empty()) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    char outPath[] = "/tmp/trapline-bench-out-XXXXXX";
    const int outFd = mkstemp(outPath);
    if (outFd < 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    r.startedAt = monotonicSeconds();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    if (rc == 0) {
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        r.wallSeconds = monotonicSeconds() - r.startedAt;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
        r.peakRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
        std::ifstream in(outPath);
        std::ostringstream text;
        text << in.rdbuf();
        r.out = text.str();
    }
    std::remove(outPath);
    return r;
}

/// The last line of `text` (the run summary).
inline std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace bench
