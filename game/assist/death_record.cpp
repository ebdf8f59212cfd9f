/*
 * Keeps two text entries per level in the key-value store, one for the marks and one for the
 * streak, and converts them to and from points. Nothing is cached between calls: a new death reads
 * the entry, changes it in memory and writes the whole text back. Text that does not parse counts
 * as absent, so a damaged entry loses data without raising an error. The strengths are worked out
 * from the given list alone, without the store.
 */
#include "game/assist/death_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/store/key_value_store.h"

namespace DeathRecord {

namespace {

std::string marksKey(int level) { return "Assist_Marks_" + std::to_string(level); }
std::string streakKey(int level) { return "Assist_Streak_" + std::to_string(level); }

// The number must fill the whole text and be finite, so "1.5x", an empty piece and "nan" all fail.
bool readFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool readPoint(std::string_view s, eng::Vec2& out) {
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && readFloat(s.substr(0, comma), out.x) &&
           readFloat(s.substr(comma + 1), out.y);
}

std::string pointText(eng::Vec2 p) {
    std::ostringstream out;
    out.precision(6);
    out << p.x << ',' << p.y;
    return out.str();
}

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::vector<eng::Vec2> marks(int level) {
    const std::string text = eng::KeyValueStore::current().getString(marksKey(level));
    std::vector<eng::Vec2> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        eng::Vec2 p;
        if (readPoint(std::string_view(text).substr(start, end - start), p)) out.push_back(p);
        start = end + 1;
    }
    // A stored list over the limit loses its front: of 23 points read, the first 3 go.
    if (out.size() > kMaxMarks) out.erase(out.begin(), out.end() - kMaxMarks);
    return out;
}

void addMark(int level, eng::Vec2 place) {
    std::vector<eng::Vec2> all = marks(level);
    all.push_back(place);
    if (all.size() > kMaxMarks) all.erase(all.begin(), all.end() - kMaxMarks);
    std::string text;
    for (eng::Vec2 p : all) text += (text.empty() ? "" : ";") + pointText(p);
    eng::KeyValueStore::current().setString(marksKey(level), text);
}

std::vector<float> strengths(const std::vector<eng::Vec2>& marks) {
    std::vector<float> out;
    out.reserve(marks.size());
    for (eng::Vec2 m : marks) {
        const auto near = std::count_if(marks.begin(), marks.end(),
                                        [&](eng::Vec2 o) { return distance(m, o) <= kMarkCluster; });
        // One mark alone is faint; five or more together are at full strength.
        out.push_back(std::min(1.0f, 0.3f + 0.175f * static_cast<float>(near - 1)));
    }
    return out;
}

Streak streak(int level) {
    const std::string text = eng::KeyValueStore::current().getString(streakKey(level));
    Streak s;
    // count;x,y;killer
    const size_t a = text.find(';');
    const size_t b = a == std::string::npos ? a : text.find(';', a + 1);
    int count = 0;
    // If the first separator is missing, `b` is npos too, so this one test covers both positions
    // before they are used.
    if (b == std::string::npos) return s;
    auto [p, ec] = std::from_chars(text.data(), text.data() + a, count);
    if (ec != std::errc() || p != text.data() + a || count < 1) return s;
    if (!readPoint(std::string_view(text).substr(a + 1, b - a - 1), s.place)) return s;
    s.count = count;
    // The killer is all the remaining text, so a ';' inside a path survives the round trip.
    s.killer = text.substr(b + 1);
    return s;
}

Streak addDeath(int level, eng::Vec2 place, const std::string& killer) {
    Streak s = streak(level);
    // Measured from where the run began, and that place is kept, so a run cannot drift: deaths at
    // x 0, 1.5 and 3 give the counts 1, 2 and then 1 again.
    if (s.count > 0 && distance(s.place, place) <= kSamePlace) {
        ++s.count;
        if (!killer.empty()) s.killer = killer;
    } else {
        s = {1, place, killer};
    }
    eng::KeyValueStore::current().setString(streakKey(level),
                                            std::to_string(s.count) + ";" + pointText(s.place) + ";" + s.killer);
    return s;
}

void clearStreak(int level) { eng::KeyValueStore::current().deleteKey(streakKey(level)); }

}  // namespace DeathRecord
