// solver: searches for an input that wins a level and writes it as the
// level's input script. docs/levels.md, "The solver", tells how to use it.
//   solver --level N [--out FILE] [--level-file FILE] [--workers N]
//          [--time-limit S] [--every FRAMES] [--max-seconds S] [--seed N] [--no-tidy]
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "tools/solver/solver.h"

namespace {

// Goes to standard output for --help, and to standard error when the command line is wrong.
const char* kUsage =
    "usage: solver --level N [--out FILE] [--level-file FILE] [--workers N] [--time-limit SECONDS]\n"
    "              [--every FRAMES] [--max-seconds SECONDS] [--seed N] [--no-tidy]\n"
    "  --level N          the level to win (content/levels/LevelN.json)\n"
    "  --out FILE         where the winning input script goes (default: standard output)\n"
    "  --level-file FILE  play this level file in level N's place\n"
    "  --workers N        worker processes (default: one per core)\n"
    "  --time-limit S     give up after S seconds of searching (default 600)\n"
    "  --every FRAMES     frames each decision lasts (default 6)\n"
    "  --max-seconds S    an attempt longer than S seconds of play has failed (default 90)\n"
    "  --seed N           the search's seed and the game's (default 1)\n"
    "  --no-tidy          keep every tap and turn of the win found\n";

// Takes the string only if it is a number from end to end: "12x" fails because reading stops at
// the x. An empty string fails too.
bool number(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Exits with 0 after a win or --help, 1 when the search fails, finds no win or cannot write its
// file, and 2 for a wrong command line.
int main(int argc, char** argv) {
    solver::SolveOptions o;
    // hardware_concurrency() may return 0 when the count is unknown; one worker is the least.
    o.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string out;
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--no-tidy") {
            o.tidy = false;
            continue;
        }
        // Options without a value were dealt with above, so whatever gets here needs a next
        // argument.
        if (i + 1 >= argc) {
            std::cerr << "solver: " << a << " needs a value\n" << kUsage;
            return 2;
        }
        // The next argument is taken as it stands, even if it looks like an option: "--out --seed"
        // names a file "--seed".
        const std::string v = argv[++i];
        double n = 0;
        const bool isNumber = number(v, n);
        // A whole number survives the trip through an integer: 6.5 becomes 6 and is refused, while
        // "1e2" passes as 100.
        auto whole = [&](double min) { return isNumber && n >= min && n == static_cast<double>(static_cast<int64_t>(n)); };
        bool ok = true;
        // The assignments run even when ok is false; the check after the chain then ends the
        // program before solve() sees them. --max-seconds counts 60 frames to the second, so 90
        // becomes 5400, and --seed sets both the search's seed and the game's.
        if (a == "--level") ok = whole(1), o.setup.level = static_cast<int>(n), haveLevel = true;
        else if (a == "--out") out = v;
        else if (a == "--level-file") o.setup.levelFile = v;
        else if (a == "--workers") ok = whole(0), o.workers = static_cast<int>(n);
        else if (a == "--time-limit") ok = isNumber && n > 0, o.timeLimit = n;
        else if (a == "--every") ok = whole(1), o.setup.every = static_cast<int>(n);
        else if (a == "--max-seconds") ok = isNumber && n > 0, o.setup.maxFrames = static_cast<int64_t>(n * 60);
        else if (a == "--seed") ok = whole(0), o.seed = static_cast<uint64_t>(n), o.setup.seed = o.seed;
        else {
            std::cerr << "solver: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
        if (!ok) {
            std::cerr << "solver: " << a << " does not take '" << v << "'\n";
            return 2;
        }
    }
    // --level is required even with --level-file, since the file is played in that level's place.
    if (!haveLevel) {
        std::cerr << kUsage;
        return 2;
    }
    // The game's own lines would drown the search's.
    eng::log::setMinLevel(eng::LogLevel::Warning);
    // Progress goes to standard error, so standard output carries nothing but the script and can
    // be piped.
    o.progress = [](const std::string& line) { std::cerr << "solver: " << line << "\n"; };
    solver::SolveReport report;
    try {
        report = solver::solve(o);
    } catch (const std::exception& e) {
        std::cerr << "solver: " << e.what() << "\n";
        return 1;
    }
    std::cerr << solver::describe(report, o.setup);
    // Without a win the output file is never opened, so an earlier script there stays as it was.
    if (!report.won) return 1;
    if (out.empty()) {
        std::cout << report.script;
    } else {
        std::ofstream f(out);
        f << report.script;
        // A failed open leaves the stream in a failed state, so this check covers that case as
        // well.
        if (!f) {
            std::cerr << "solver: cannot write " << out << "\n";
            return 1;
        }
        std::cerr << "  written to " << out << "\n";
    }
    return 0;
}
