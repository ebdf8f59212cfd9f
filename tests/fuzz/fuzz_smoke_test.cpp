// Each loader over mutants of the shipped content: it accepts the data or
// refuses it naming the file, never crashes, never trips a sanitizer. ./test
// runs a short pass; tools/fuzz runs a long one. Environment:
//   TRAPLINE_FUZZ_CASES  mutants a target (default 500)
//   TRAPLINE_FUZZ_SEED   the run's seed (default 1); the same seed, the same mutants
//   TRAPLINE_FUZZ_CASE   only this case number, to replay a finding
//   TRAPLINE_FUZZ_OUT    where findings are written, and the input a crash died
//                        on (TARGET.crash); default fuzz-findings in the working folder
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/fuzz/fuzz_targets.h"
#include "tests/fuzz/mutator.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::filesystem::path outDir() {
    const char* v = std::getenv("TRAPLINE_FUZZ_OUT");
    return v && *v ? std::filesystem::path(v) : std::filesystem::path("fuzz-findings");
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The input being read, written out only if the process dies on it: a file
// written every case would cost more than most loads.
const std::string* g_current = nullptr;
char g_crashFile[4096] = {};
char g_label[256] = {};

void writeAll(int fd, const char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Async-signal-safe: only open, write and close.
void keepCurrent() {
    if (!g_current || !g_crashFile[0]) return;
    const int fd = open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    writeAll(fd, g_current->data(), g_current->size());
    close(fd);
    const char* parts[] = {"fuzz: died on ", g_label, "; its input is in ", g_crashFile, "\n"};
    for (const char* p : parts) writeAll(2, p, std::strlen(p));
}

extern "C" void onFatalSignal(int sig) {
    keepCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void watchForCrashes(const std::filesystem::path& file) {
    std::strncpy(g_crashFile, file.c_str(), sizeof g_crashFile - 1);
    static const bool installed = [] {
#ifdef __SANITIZE_ADDRESS__
        __sanitizer_set_death_callback(&keepCurrent);
#endif
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, &onFatalSignal);
        return true;
    }();
    (void)installed;
}

class FuzzSmoke : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzSmoke, EveryMutantIsLoadedOrRefusedNamingItsFile) {
    const fuzz::Target& target = GetParam();
    const fuzz::Seeds found = fuzz::seeds(target);
    const std::vector<std::string>& seeds = found.texts;
    ASSERT_GT(found.shipped, 0u) << "no seed files for " << target.name;
    const uint64_t runSeed = envNumber("TRAPLINE_FUZZ_SEED", 1);
    const uint64_t cases = envNumber("TRAPLINE_FUZZ_CASES", 500);
    const char* only = std::getenv("TRAPLINE_FUZZ_CASE");
    std::filesystem::create_directories(outDir());
    watchForCrashes(outDir() / (target.name + ".crash"));

    int findings = 0, accepted = 0, ran = 0;
    const auto run = [&](const std::string& input, const std::string& label) -> bool {
        std::snprintf(g_label, sizeof g_label, "%s %s", target.name.c_str(), label.c_str());
        g_current = &input;
        const fuzz::Outcome outcome = target.run(input);
        g_current = nullptr;
        ++ran;
        accepted += outcome.accepted ? 1 : 0;
        const std::string& problem = outcome.problem;
        if (problem.empty()) return outcome.accepted;
        const auto kept = outDir() / (target.name + "-" + label + ".txt");
        writeFile(kept, input);
        ADD_FAILURE() << target.name << " " << label << ": " << problem.substr(0, 600) << "\n  input: " << kept;
        ++findings;
        return false;
    };
    if (!only) {
        // The shipped files load (else the world here is not the game's, and mutants of them test little).
        for (size_t i = 0; i < seeds.size(); ++i)
            if (!run(seeds[i], "file" + std::to_string(i)) && i < found.shipped)
                ADD_FAILURE() << target.name << ": shipped file " << i << " does not load";
    }
    const uint64_t first = only ? std::strtoull(only, nullptr, 10) : 0;
    const uint64_t last = only ? first + 1 : cases;
    for (uint64_t c = first; c < last && findings < 5; ++c) {
        fuzz::Mutator m(fuzz::caseSeed(runSeed, target.name, c));
        const std::string& seed = seeds[fuzz::caseSeed(runSeed, target.name + "/seed", c) % seeds.size()];
        const std::string input = target.lines ? m.mutateLines(seed, seeds) : m.mutateJson(seed, seeds);
        run(input, "seed" + std::to_string(runSeed) + "-case" + std::to_string(c));
    }
    std::cout << target.name << ": " << ran << " inputs, " << accepted << " loaded, " << ran - accepted - findings
              << " refused naming the file, " << findings << " findings\n";
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzSmoke, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
