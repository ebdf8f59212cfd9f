/*
 * Turns the argument list into boot options, or into an error text for the caller to print.
 * parseOptions() starts from the default data folder and walks the arguments once, with a helper
 * that takes the following argument as an option's value. Options registered with the boot layer
 * are accepted and listed in the help beside the built-in ones, and their values are kept as plain
 * text.
 */
#include "app/options.h"

#include "engine/data/loader.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
// Larger than a display (8K), a screen or screenshot would take gigabytes.
constexpr int64_t kMaxScreenSide = 8192;
// Both limits are needed: 8192x8192 passes the side limit but has 67,108,864 pixels, above the
// 33,177,600 allowed here.
constexpr int64_t kMaxScreenPixels = 7680 * 4320;

// Succeeds only when the whole text is a number that fits: "12x" leaves a character unread, and an
// empty text, "+5" or an overflow fails outright.
bool toInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/trapline";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/trapline";
    return "trapline-data";
}

std::string helpText() {
    std::ostringstream o;
    o << "Usage: trapline [options]\n"
         "  --headless          no window and no audio device; fixed 1/60 s frames on a virtual clock\n"
         "  --frames N          stop after N frames (headless default: 600)\n"
         "  --data-dir DIR      where the store, events and log live (default: " << defaultDataDir() << ")\n"
         "  --scene NAME        the scene to start in\n"
         "  --screen WxH        screen size in pixels (default 1280x720)\n"
         "  --seed N            seed of the one random generator (default 1)\n"
         "  --input FILE        timed input script (FRAME down|up|tap TARGET, FRAME drag X1,Y1 X2,Y2 N)\n"
         "  --summary           print one JSON line with the run's outcome at the end\n"
         "  --screenshot FILE   write the last frame as a PNG\n";
    for (auto& [name, help] : eng::boot::options()) o << "  --" << name << " VALUE  " << help << "\n";
    o << "  --help              this text\n";
    return o.str();
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    eng::BootOptions& o = r.options;
    o.dataDir = defaultDataDir();
    // Moves the loop's index onto the value, so the loop does not read it again as an option. The
    // next argument is taken whatever it looks like: "--data-dir --headless" makes the folder
    // "--headless".
    auto value = [&](size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Stops at the first error, so a later one cannot replace it.
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        int64_t n = 0;
        // Parsing goes on after help, so a bad option further along still sets the error.
        if (a == "--help" || a == "-h") r.showHelp = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--summary") o.summary = true;
        else if (a == "--frames") {
            if (auto* v = value(i, a)) {
                if (!toInt(*v, n) || n < 0) r.error = "--frames needs a whole number, got '" + *v + "'";
                else o.frames = n;
            }
        } else if (a == "--seed") {
            if (auto* v = value(i, a)) {
                if (!toInt(*v, n) || n < 0) r.error = "--seed needs a whole number, got '" + *v + "'";
                else o.seed = static_cast<uint64_t>(n);
            }
        } else if (a == "--screen") {
            if (auto* v = value(i, a)) {
                auto x = v->find('x');
                int64_t w = 0, h = 0;
                // The sides are bounded before they are multiplied, so the product cannot
                // overflow. "1280x720x2" fails because its second part, "720x2", is not a number
                // as a whole.
                if (x == std::string::npos || !toInt(v->substr(0, x), w) || !toInt(v->substr(x + 1), h) || w < 16 ||
                    h < 16 || w > kMaxScreenSide || h > kMaxScreenSide || w * h > kMaxScreenPixels)
                    r.error = "--screen needs WIDTHxHEIGHT from 16x16 up to a display's size (7680x4320), got '" + *v + "'";
                else {
                    o.screenWidth = static_cast<int>(w);
                    o.screenHeight = static_cast<int>(h);
                }
            }
        } else if (a == "--data-dir") {
            if (auto* v = value(i, a)) o.dataDir = *v;
        } else if (a == "--scene") {
            if (auto* v = value(i, a)) {
                if (eng::Loader::isSceneName(*v)) o.scene = *v;
                else r.error = "--scene takes the name of a scene in content/scenes, not a path: '" + *v + "'";
            }
        } else if (a == "--input") {
            if (auto* v = value(i, a)) o.inputScript = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value(i, a)) o.screenshot = *v;
        } else if (a.rfind("--", 0) == 0 && eng::boot::options().count(a.substr(2))) {
            // Reached only by names the built-in branches did not take; the key is stored without
            // its two dashes.
            if (auto* v = value(i, a)) o.extra[a.substr(2)] = *v;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
        }
    }
    return r;
}

}  // namespace app
