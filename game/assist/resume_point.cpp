/*
 * Saves a point as one text of five fields parted by semicolons and reads it back. Reading is
 * strict: a wrong field count or one bad field yields no point, never a half-filled one.
 */
#include "game/assist/resume_point.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace {

constexpr const char* kKey = "Assist_ResumePoint";

// Keeps empty pieces, so an empty text gives one piece, which the count of five refuses. The views
// point into the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(';', start);
        out.push_back(s.substr(start, end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// The number must fill the whole piece: "12" reads, "12x" and "" fail.
template <class T>
bool read(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars accepts "inf" and "nan" for floats, so these are refused separately.
bool readFinite(std::string_view s, float& out) { return read(s, out) && std::isfinite(out); }

}  // namespace

std::optional<ResumePoint> ResumePoint::stored() {
    // level;x;y;z;boss x or -
    const std::string text = eng::KeyValueStore::current().getString(kKey);
    const auto parts = split(text);
    ResumePoint p;
    if (parts.size() != 5 || !read(parts[0], p.level) || p.level < 1 || !readFinite(parts[1], p.position.x) ||
        !readFinite(parts[2], p.position.y) || !readFinite(parts[3], p.position.z))
        return std::nullopt;
    float boss = 0;
    if (parts[4] != "-") {
        if (!readFinite(parts[4], boss)) return std::nullopt;
        p.superBossX = boss;
    }
    return p;
}

bool ResumePoint::store() const {
    char text[128];
    // Six significant digits are kept: 123.45678 comes back as 123.457. The "-" keeps the field
    // count at five without a boss.
    if (superBossX)
        std::snprintf(text, sizeof text, "%d;%.6g;%.6g;%.6g;%.6g", level, position.x, position.y, position.z,
                      *superBossX);
    else
        std::snprintf(text, sizeof text, "%d;%.6g;%.6g;%.6g;-", level, position.x, position.y, position.z);
    return eng::KeyValueStore::current().setString(kKey, text);
}

void ResumePoint::clear() {
    eng::KeyValueStore& store = eng::KeyValueStore::current();
    if (store.hasKey(kKey)) store.deleteKey(kKey);
}
