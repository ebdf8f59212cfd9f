/*
 * Collects what subsystems register in one process-wide registry and plays it back on request.
 * Start and shutdown hooks share one sorted runner, while summary fillers run in the order they
 * were added, all writing into the same JSON object.
 */
#include <nlohmann/json.hpp>
#include "engine/core/boot.h"

#include <algorithm>
#include <vector>

namespace eng::boot {

namespace {
struct Hook {
    int order;
    std::string name;
    std::function<void(World&, const BootOptions&)> fn;
};
struct Registry {
    std::vector<Hook> hooks, shutdown;
    std::vector<std::function<void(World&, nlohmann::json&)>> summary;
    std::map<std::string, std::string> options;
    WindowLoop window;
};
Registry& reg() {
    // Built on first use, so static initialisers in other translation units can register whatever
    // order they run in.
    static Registry r;
    return r;
}
// Takes the list by value: sorting leaves the registry untouched, and a hook added during the run
// waits for the next one. The stable sort keeps registration order among equal orders.
void runSorted(std::vector<Hook> list, World& world, const BootOptions& options) {
    std::stable_sort(list.begin(), list.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    for (auto& h : list) h.fn(world, options);
}
}  // namespace

void addHook(int order, std::string name, std::function<void(World&, const BootOptions&)> hook) {
    reg().hooks.push_back({order, std::move(name), std::move(hook)});
}
void runHooks(World& world, const BootOptions& options) { runSorted(reg().hooks, world, options); }

void addShutdownHook(int order, std::string name, std::function<void(World&, const BootOptions&)> hook) {
    reg().shutdown.push_back({order, std::move(name), std::move(hook)});
}
void runShutdownHooks(World& world, const BootOptions& options) { runSorted(reg().shutdown, world, options); }

void addSummaryField(std::function<void(World&, nlohmann::json&)> fill) { reg().summary.push_back(std::move(fill)); }

nlohmann::json summary(World& world) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& f : reg().summary) f(world, j);
    return j;
}

// Declaring a name again replaces its help text.
void addOption(std::string name, std::string help) { reg().options[std::move(name)] = std::move(help); }
const std::map<std::string, std::string>& options() { return reg().options; }

void setWindowLoop(WindowLoop loop) { reg().window = std::move(loop); }
const WindowLoop& windowLoop() { return reg().window; }

}  // namespace eng::boot
