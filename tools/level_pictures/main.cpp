// level_pictures: a picture of every level, for review at a glance. For each
// level with a recorded input: LevelN-start.png (the level as it starts) and
// LevelN-run.png (a strip of frames along the recorded winning run, one every
// few seconds, the last where the attempt ended), and levels.png with every
// level's strip, one row a level. docs/levels.md, "Pictures of the levels".
//   level_pictures [--out DIR] [--every SECONDS] [--level N] [--screen WxH]
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "game/core/gameplay_control.h"
#include "game/core/level_attempt.h"

namespace {

// The defaults quoted here repeat the starting values in main(), so the two must be changed
// together.
const char* kUsage =
    "usage: level_pictures [--out DIR] [--every SECONDS] [--level N] [--screen WxH]\n"
    "  --out DIR        where the pictures go (default: build/level-pictures)\n"
    "  --every SECONDS  seconds of play between frames of a strip (default 2)\n"
    "  --level N        only level N (default: every level with a recorded input)\n"
    "  --screen WxH     screen size (default 1280x720)\n";

// A frame in a strip is this fraction of the screen.
constexpr int kThumbDivisor = 4;
// The fade that brings a level in is gone 0.8 s after its start.
constexpr int64_t kStartFrame = 60;
// Frames after the input's last line for the run to end.
constexpr int64_t kAfterLastInput = 900;
// Pixels between the frames of a strip and between the rows of the sheet.
constexpr int kGap = 4;

// Sole owner of an SDL surface, freed with it; copying is off because two owners would free it
// twice. `s` is null after a failed creation or a move, and SDL_FreeSurface accepts null.
struct Surface {
    SDL_Surface* s = nullptr;
    Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) {
        // This dark grey is what shows in the gaps, and in the sheet to the right of shorter
        // strips.
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 40, 40));
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& o) noexcept : s(o.s) { o.s = nullptr; }
    Surface& operator=(Surface&& o) noexcept {
        // The old surface goes to `o`, whose destructor frees it.
        std::swap(s, o.s);
        return *this;
    }
};

// Stretches the whole frame to w by h and leaves `frame` to its owner. A null frame gives a plain
// grey picture.
Surface scaledCopy(SDL_Surface* frame, int w, int h) {
    Surface out(w, h);
    if (out.s && frame) SDL_BlitScaled(frame, nullptr, out.s, nullptr);
    return out;
}

bool save(SDL_Surface* s, const std::filesystem::path& path) {
    // This text is what gets reported when `s` is null, as writePng() is not called then.
    std::string problem = "no picture";
    if (s && eng::writePng(s, path.string(), problem)) return true;
    std::cerr << "level_pictures: cannot write " << path << ": " << problem << "\n";
    return false;
}

// Takes a level when its recording and its data lie side by side: Level12.input counts as 12 if
// Level12.json exists too. With the error code passed in, a folder that cannot be opened gives an
// empty list instead of an exception.
std::vector<int> recordedLevels() {
    std::vector<int> out;
    const std::regex name("Level([0-9]+)\\.input");
    std::error_code ec;
    const auto dir = eng::defaultContentDir() / "levels";
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name) && std::filesystem::exists(dir / ("Level" + m[1].str() + ".json")))
            out.push_back(std::stoi(m[1].str()));
    }
    // Directory order is unspecified. The entries are numbers, so level 2 comes before level 10.
    std::sort(out.begin(), out.end());
    return out;
}

struct Pictures {
    Surface start{0, 0};
    std::vector<Surface> strip;
    // Stays empty if the run never reaches an end or the limit, which main() then counts as not
    // won.
    std::string outcome;
    int64_t levelFrames = 0;
};

// A game entered into the level as --level N does, with the level's input or none.
std::unique_ptr<app::HeadlessGame> enter(int level, const std::filesystem::path& input, int width, int height) {
    eng::BootOptions o;
    o.extra["level"] = std::to_string(level);
    o.inputScript = input.string();
    o.screenWidth = width;
    o.screenHeight = height;
    return std::make_unique<app::HeadlessGame>(o);
}

// picture() copies the returned surface at once and does not free it. The exception ends this
// level's pictures, and main() goes on with the next level.
SDL_Surface* draw(app::HeadlessGame& game) {
    eng::Renderer* renderer = game.world().system<eng::Renderer>();
    if (!renderer) throw std::runtime_error("the game has no renderer");
    return renderer->drawOffscreen(game.world());
}

// The level as it starts, once the fade that brings it in is gone, with
// nobody touching anything; then the recorded run, a frame every `every`.
Pictures picture(int level, int64_t every, int width, int height) {
    const auto input = eng::defaultContentDir() / "levels" / ("Level" + std::to_string(level) + ".input");
    // Counted in level frames: with the last input on frame 1200 the run is cut off at 2100, 15 s
    // later at 60 frames a second.
    const int64_t limit = eng::InputScript::load(input.string()).lastFrame() + kAfterLastInput;
    const int tw = width / kThumbDivisor, th = height / kThumbDivisor;
    Pictures p;
    {
        // A game of its own without input, as the recording may already have moved things by
        // kStartFrame. The block ends this game before the next one is entered, so just one exists
        // at a time.
        auto still = enter(level, {}, width, height);
        for (int64_t f = 0; f < limit; ++f) {
            still->frame();
            const auto at = level_attempt::levelFrame(still->frameCount());
            if (at && *at == kStartFrame) {
                SDL_Surface* frame = draw(*still);
                p.start = scaledCopy(frame, width, height);
                // The same frame at thumbnail size also opens the strip.
                p.strip.push_back(scaledCopy(frame, tw, th));
                break;
            }
        }
    }
    auto game = enter(level, input, width, height);
    // This loop counts game frames, while `limit` is compared with level frames. The extra 600
    // leave room for the frames before the level's own count gets above 0.
    for (int64_t f = 0; f < limit + 600; ++f) {
        game->frame();
        const auto at = level_attempt::levelFrame(game->frameCount());
        if (!at || *at <= 0) continue;
        const bool ended = level_attempt::outcome() != level_attempt::Outcome::Playing;
        // One test for all reasons, so a frame that meets several is added once. With `every` at
        // 120 and an end on level frame 250, the strip gets frames 120, 240 and 250.
        if (*at % every == 0 || ended || *at >= limit) p.strip.push_back(scaledCopy(draw(*game), tw, th));
        if (ended || *at >= limit) {
            // A run cut off at the limit is still being played, so its outcome is not "won".
            p.outcome = level_attempt::name(level_attempt::outcome());
            p.levelFrames = *at;
            break;
        }
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path("build") / "level-pictures";
    double seconds = 2;
    // Zero for `only` means every recorded level.
    int only = 0, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Each option from here on takes a value, so one at the end of the line is a usage error.
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string v = argv[++i];
        // stod and stoi throw on text that is not a number, and the handler below turns that into
        // a message and exit code 2.
        try {
            if (a == "--out") out = v;
            else if (a == "--every") seconds = std::stod(v);
            else if (a == "--level") only = std::stoi(v);
            else if (a == "--screen") {
                // For "1280x720" the x is at index 4, so the parts are "1280" and "720".
                const auto x = v.find('x');
                width = std::stoi(v.substr(0, x));
                height = std::stoi(v.substr(x + 1));
            } else {
                std::cerr << "level_pictures: unknown option '" << a << "'\n" << kUsage;
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "level_pictures: " << a << " does not take '" << v << "'\n";
            return 2;
        }
    }
    // With at least 64 pixels a side, a thumbnail is no smaller than 16.
    if (seconds <= 0 || width < 64 || height < 64) {
        std::cerr << kUsage;
        return 2;
    }
    eng::log::setMinLevel(eng::LogLevel::Warning);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::vector<int> levels = only ? std::vector<int>{only} : recordedLevels();
    // At 60 frames a second, 2 s become 120 frames. Tiny values would round down to 0, which
    // picture() cannot divide by, so 1 is the least.
    const int64_t every = std::max<int64_t>(1, static_cast<int64_t>(seconds * 60));
    std::vector<Pictures> all;
    int code = 0;
    for (int level : levels) {
        try {
            Pictures p = picture(level, every, width, height);
            const std::string name = "Level" + std::to_string(level);
            if (!save(p.start.s, out / (name + "-start.png"))) code = 1;
            const int tw = width / kThumbDivisor, th = height / kThumbDivisor;
            // A gap follows each frame but the last: five frames 320 wide take 5 * 324 - 4 = 1616
            // pixels.
            Surface strip(static_cast<int>(p.strip.size()) * (tw + kGap) - kGap, th);
            for (size_t i = 0; i < p.strip.size(); ++i) {
                // Built anew for each frame because SDL writes the clipped rectangle back into it.
                SDL_Rect to{static_cast<int>(i) * (tw + kGap), 0, tw, th};
                SDL_BlitSurface(p.strip[i].s, nullptr, strip.s, &to);
            }
            if (!save(strip.s, out / (name + "-run.png"))) code = 1;
            std::cout << name << ": " << p.outcome << " on level frame " << p.levelFrames << ", " << p.strip.size()
                      << " frames in the strip\n";
            // A run that did not win keeps its pictures, but the exit code tells a script about
            // it.
            if (p.outcome != "won") code = 1;
            // Comes last because the move empties `p`.
            all.push_back(std::move(p));
        } catch (const std::exception& e) {
            std::cerr << "level_pictures: level " << level << ": " << e.what() << "\n";
            code = 1;
        }
    }
    // One sheet: a row a level.
    if (all.size() > 1) {
        const int tw = width / kThumbDivisor, th = height / kThumbDivisor;
        size_t widest = 0;
        for (const Pictures& p : all) widest = std::max(widest, p.strip.size());
        // As wide as the longest strip. Three rows 180 high take 3 * 184 - 4 = 548 pixels.
        Surface sheet(static_cast<int>(widest) * (tw + kGap) - kGap, static_cast<int>(all.size()) * (th + kGap) - kGap);
        for (size_t r = 0; r < all.size(); ++r)
            for (size_t i = 0; i < all[r].strip.size(); ++i) {
                SDL_Rect to{static_cast<int>(i) * (tw + kGap), static_cast<int>(r) * (th + kGap), tw, th};
                SDL_BlitSurface(all[r].strip[i].s, nullptr, sheet.s, &to);
            }
        if (!save(sheet.s, out / "levels.png")) code = 1;
    }
    std::cout << "pictures in " << std::filesystem::absolute(out).string() << "\n";
    return code;
}
