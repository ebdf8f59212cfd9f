/*
 * Stores timed position samples, looks them up by time or place, and converts them to and from a
 * line-based text form. Lookups by time rely on samples being in time order, which fromText()
 * checks as it reads. at() blends neighbouring samples and carries a cursor between calls, so
 * steady playback does not search from the start. toText() and fromText() must agree on the header
 * and on the order of the six columns.
 */
#include "game/assist/attempt_track.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

constexpr const char* kHeader = "trapline-ghost 1";

bool readFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up, so "1.5x" fails; the finite test is needed because
    // from_chars also accepts "inf" and "nan".
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool readInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

size_t AttemptTrack::indexAt(float t, size_t hint) const {
    if (samples_.empty()) return 0;
    size_t i = hint < samples_.size() ? hint : 0;
    // A hint past t restarts the scan from the first sample, since the loop below only goes
    // forward.
    if (samples_[i].t > t) i = 0;
    while (i + 1 < samples_.size() && samples_[i + 1].t <= t) ++i;
    // With equal times the last one wins: times 0, 1, 1, 2 at t 1 give index 2. A time before the
    // first sample gives 0.
    return i;
}

TrackSample AttemptTrack::at(float t, size_t& cursor) const {
    if (samples_.empty()) return {};
    cursor = indexAt(t, cursor);
    TrackSample s = samples_[cursor];
    // Outside the recorded range the first or last position is held. Between x 10 at time 1 and x
    // 20 at time 2, t 1.25 gives 12.5; facing, gravity and pose are not blended but come from the
    // earlier sample.
    if (cursor + 1 < samples_.size() && t > s.t) {
        const TrackSample& next = samples_[cursor + 1];
        const float span = next.t - s.t;
        const float f = span > 0 ? std::min(1.0f, (t - s.t) / span) : 1.0f;
        s.x += (next.x - s.x) * f;
        s.y += (next.y - s.y) * f;
    }
    s.t = t;
    return s;
}

// Looks at the first count samples at most, by squared distance. Ties keep the earlier index, and
// 0 is also the answer when there is nothing to search.
size_t AttemptTrack::nearest(float x, float y, size_t count) const {
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t i = 0; i < std::min(count, samples_.size()); ++i) {
        const float dx = samples_[i].x - x, dy = samples_[i].y - y;
        const float d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

std::string AttemptTrack::toText(int level) const {
    std::ostringstream out;
    out << kHeader << "\nlevel " << level << "\nsamples " << samples_.size() << "\n";
    // Six significant digits, so 123.4567 is written as 123.457.
    out.precision(6);
    for (const TrackSample& s : samples_)
        out << s.t << ' ' << s.x << ' ' << s.y << ' ' << int(s.facing) << ' ' << int(s.gravity) << ' '
            << int(s.pose) << '\n';
    return out.str();
}

// On failure error names the line, and level may already have been overwritten by then.
std::optional<AttemptTrack> AttemptTrack::fromText(const std::string& text, int& level, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    ++lineNo;
    if (!std::getline(in, line) || line != kHeader) return fail("expected \"" + std::string(kHeader) + "\"");
    ++lineNo;
    std::getline(in, line);
    auto w = words(line);
    if (w.size() != 2 || w[0] != "level" || !readInt(w[1], level) || level < 1) return fail("expected \"level N\"");
    ++lineNo;
    std::getline(in, line);
    w = words(line);
    int count = 0;
    // The count is bounded before it is used to reserve memory.
    if (w.size() != 2 || w[0] != "samples" || !readInt(w[1], count) || count < 0 ||
        static_cast<size_t>(count) > kMaxSamples)
        return fail("expected \"samples N\" with N from 0 to " + std::to_string(kMaxSamples));
    AttemptTrack track;
    track.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ++lineNo;
        if (!std::getline(in, line)) return fail("the file ends after " + std::to_string(i) + " samples");
        // The words are views into line, so they must be split again after each read.
        w = words(line);
        TrackSample s;
        int facing = 0, gravity = 0, pose = 0;
        if (w.size() != 6 || !readFloat(w[0], s.t) || !readFloat(w[1], s.x) || !readFloat(w[2], s.y) ||
            !readInt(w[3], facing) || !readInt(w[4], gravity) || !readInt(w[5], pose))
            return fail("expected \"t x y facing gravity pose\"");
        // Ranges are checked while the values are still ints, before the narrowing casts below.
        if ((facing != 1 && facing != -1) || (gravity != 1 && gravity != -1) || pose < 0 || pose > 2)
            return fail("facing and gravity are 1 or -1, pose 0 to 2");
        // Equal times are allowed; only a step backwards is refused, as indexAt() needs the order.
        if (!track.empty() && s.t < track.back().t) return fail("time goes back");
        s.facing = static_cast<int8_t>(facing);
        s.gravity = static_cast<int8_t>(gravity);
        s.pose = static_cast<GhostPose>(pose);
        track.add(s);
    }
    return track;
}
