/*
 * Keeps one process-wide table of layer names, indexed by layer number, with the file they came
 * from. Every access holds the table's mutex for the whole lookup or change, and names go out as
 * copies, so no caller keeps a reference into it.
 */
#include "engine/core/layers.h"

#include <array>
#include <mutex>

namespace eng::layers {

namespace {
struct Table {
    std::mutex mutex;
    // The other slots start empty, which marks a layer as unnamed.
    std::array<std::string, kCount> names{"Default"};
    std::string source;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

std::optional<int> fromName(std::string_view n) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // The lowest index wins if two layers share a name.
    for (int i = 0; i < kCount; ++i)
        if (!t.names[static_cast<size_t>(i)].empty() && t.names[static_cast<size_t>(i)] == n) return i;
    return std::nullopt;
}

std::string name(int index) {
    if (index < 0 || index >= kCount) return {};
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.names[static_cast<size_t>(index)];
}

void define(int index, std::string n) {
    // Refusing index 0 keeps "Default" in place.
    if (index <= 0 || index >= kCount) return;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.names[static_cast<size_t>(index)] = std::move(n);
}

void reset() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.names = {};
    t.names[0] = "Default";
    t.source.clear();
}

void setSource(std::string file) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.source = std::move(file);
}

std::string known() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // These 7 characters are what the size test below compares against, so only the first name
    // goes without a comma.
    std::string out = "layers:";
    for (const std::string& n : t.names)
        if (!n.empty()) out += (out.size() > 7 ? ", " : " ") + n;
    out += t.source.empty() ? " (no physics settings name others)" : " (named in " + t.source + ")";
    return out;
}

}  // namespace eng::layers
