/*
 * Parses a timed text script into lines sorted by frame and replays them as events queued on the
 * bound Input. parse() checks targets, points and numbers up front, so beginFrame() can use them
 * without testing again. Replay moves a cursor through the sorted lines and keeps two lists of
 * unfinished work: releases owed by taps, and drags in progress. Actions added with addAction()
 * run directly instead of being queued, and must be registered before a script that uses them is
 * parsed.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace eng {

namespace {

constexpr int kDragPointer = 1000;  // never a real finger id
// A run of 19 days at 60 frames a second: frame numbers and drag lengths stay
// below it, so their sums never overflow.
constexpr int64_t kMaxFrame = 100'000'000;
// Far past any screen, in UI units.
constexpr double kMaxCoordinate = 1e5;

bool parseInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed: "12" passes, while "12x" and "+12" are refused.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseCoordinate(std::string_view s, float& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The negated comparison also refuses NaN, which from_chars can produce from "nan" and which
    // would slip past a plain "greater than" test.
    if (ec != std::errc() || p != s.data() + s.size() || !(std::fabs(v) <= kMaxCoordinate)) return false;
    out = static_cast<float>(v);
    return true;
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not one number. x may already be
// written when y turns out bad, so the outputs count only on true.
bool parsePoint(const std::string& s, float& x, float& y) {
    const auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    const std::string_view v(s);
    return parseCoordinate(v.substr(0, comma), x) && parseCoordinate(v.substr(comma + 1), y);
}

bool validTarget(const std::string& t) {
    // The prefix is 7 characters long, so at least one character of path must follow. Whether such
    // a button exists is not checked here.
    if (t.rfind("button:", 0) == 0) return t.size() > 7;
    return keyFromName(t).has_value();
}

}  // namespace

std::map<std::string, InputScript::Action>& InputScript::extraActions() {
    // A function-local static is created on first use, so actions can be registered during static
    // initialisation of other source files, whatever their order.
    static std::map<std::string, Action> actions;
    return actions;
}

void InputScript::addAction(const std::string& name, Action action) { extraActions()[name] = std::move(action); }

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Always throws, so the code after a failed check can rely on the value being good. lineNo is
    // captured by reference and names the line being read.
    auto fail = [&](const std::string& what) -> void {
        throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut is made wherever the character stands, so a button path cannot contain '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptLine line;
        line.line = lineNo;
        if (!parseInt(w[0], line.frame) || line.frame < 0 || line.frame > kMaxFrame)
            fail("'" + w[0] + "' is not a frame number (0 to " + std::to_string(kMaxFrame) + ")");
        if (w.size() < 2) fail("missing action");
        line.action = w[1];
        line.args.assign(w.begin() + 2, w.end());
        if (line.action == "down" || line.action == "up" || line.action == "tap") {
            // Object names may hold spaces ("Level 12"): a button path runs to the end of the line.
            if (line.args.size() > 1 && line.args[0].rfind("button:", 0) == 0) {
                // Words are rejoined with a single space, so a run of spaces in the script counts
                // as one.
                for (size_t i = 1; i < line.args.size(); ++i) line.args[0] += " " + line.args[i];
                line.args.resize(1);
            }
            if (line.args.size() != 1) fail(line.action + " takes one target");
            if (!validTarget(line.args[0])) fail("unknown target '" + line.args[0] + "'");
        } else if (line.action == "drag") {
            // Scratch variables: only validity matters here, and beginFrame() parses the points
            // again when the drag starts. The minimum of 1 frame keeps its division by the drag's
            // length away from zero.
            float x, y;
            int64_t n;
            if (line.args.size() != 3 || !parsePoint(line.args[0], x, y) || !parsePoint(line.args[1], x, y) ||
                !parseInt(line.args[2], n) || n < 1 || n > kMaxFrame)
                fail("drag takes X1,Y1 X2,Y2 FRAMES (points within 100000 units, 1 to " + std::to_string(kMaxFrame) +
                     " frames)");
        } else if (auto it = extraActions().find(line.action); it != extraActions().end()) {
            if (std::string err = it->second.check(line.args); !err.empty()) fail(err);
        } else {
            fail("unknown action '" + line.action + "'");
        }
        script.lines_.push_back(std::move(line));
    }
    // Stable, so lines of the same frame keep their file order: "5 down space" followed by "5 up
    // space" must stay a press and then a release.
    std::stable_sort(script.lines_.begin(), script.lines_.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    // With an error code a failed file query does not throw a filesystem exception, so the caller
    // gets a ScriptError instead.
    std::error_code ec;
    // A folder opens as an empty stream: it would run as a script that does nothing.
    if (!std::filesystem::is_regular_file(path, ec)) throw ScriptError(path + ": not an input script file");
    std::ifstream f(path);
    if (!f) throw ScriptError(path + ": cannot read the input script");
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), path);
}

int64_t InputScript::lastFrame() const {
    // Taps and drags outlast their own line: "10 tap q" ends at 11 and "10 drag 0,0 5,5 30" at 40.
    // Added actions count only for the frame they start in. An empty script gives 0.
    int64_t last = 0;
    for (auto& l : lines_) {
        int64_t end = l.frame;
        if (l.action == "tap") end += 1;
        if (l.action == "drag") end += std::stoll(l.args[2]);
        last = std::max(last, end);
    }
    return last;
}

void InputScript::beginFrame(World& world) {
    if (!input_) return;
    // The first script frame is the one where frameCount() is origin + 1: with origin 200, a count
    // of 201 gives frame 0.
    const int64_t frame = world.time().frameCount() - 1 - origin_;
    auto press = [&](const std::string& target, bool down) {
        // Cuts off the 7-character prefix, leaving the object path. In the other branch the
        // optional is dereferenced untested because parse() refused unknown key names.
        if (target.rfind("button:", 0) == 0) input_->queueButton(target.substr(7), down ? ButtonAction::Down : ButtonAction::Up);
        else input_->queueKey(*keyFromName(target), down);
    };
    // Releases of last frame's taps come first, then this frame's lines in order.
    for (auto it = pendingUps_.begin(); it != pendingUps_.end();) {
        // With "5 tap space" and "6 down space", frame 6 queues the up and then the down, so the
        // key ends up held; the other order would leave it released.
        if (it->first <= frame) {
            press(it->second, false);
            it = pendingUps_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : drags_) {
        // A drag begun at frame 10 over 4 frames moves on frames 11 to 14, with t at 0.25, 0.5,
        // 0.75 and 1. On frame 14 the Up follows the last Move, at the end point.
        if (frame <= d.start || frame > d.start + d.frames) continue;
        const float t = static_cast<float>(frame - d.start) / static_cast<float>(d.frames);
        PointerEvent e;
        e.id = kDragPointer;
        e.ui = {d.x1 + (d.x2 - d.x1) * t, d.y1 + (d.y2 - d.y1) * t};
        e.phase = PointerPhase::Move;
        input_->queuePointer(e);
        if (frame == d.start + d.frames) {
            e.phase = PointerPhase::Up;
            input_->queuePointer(e);
        }
    }
    // Finished drags are removed after the loop, not inside it, so the iteration above stays
    // valid. One that ended on this frame goes on the next call.
    std::erase_if(drags_, [&](const Drag& d) { return frame > d.start + d.frames; });
    while (next_ < lines_.size() && lines_[next_].frame <= frame) {
        const ScriptLine& l = lines_[next_++];
        if (l.frame < frame) continue;  // before the origin: already past
        if (l.action == "down") press(l.args[0], true);
        else if (l.action == "up") press(l.args[0], false);
        else if (l.action == "tap") {
            press(l.args[0], true);
            // The release waits a frame so that the game sees the target held for one whole frame,
            // not pressed and released within the same one.
            pendingUps_.push_back({frame + 1, l.args[0]});
        } else if (l.action == "drag") {
            Drag d{};
            parsePoint(l.args[0], d.x1, d.y1);
            parsePoint(l.args[1], d.x2, d.y2);
            // The running drags were handled above, so this one gets only its Down now and its
            // first Move on the next frame.
            d.start = frame;
            d.frames = std::stoll(l.args[2]);
            PointerEvent e;
            e.id = kDragPointer;
            e.ui = {d.x1, d.y1};
            e.phase = PointerPhase::Down;
            input_->queuePointer(e);
            drags_.push_back(d);
        } else if (auto it = extraActions().find(l.action); it != extraActions().end()) {
            it->second.run(world, l);
        }
    }
}

}  // namespace eng
