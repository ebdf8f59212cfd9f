#pragma once
// How the program assembles a world: subsystems register boot hooks (add
// their systems, asset loaders, settings), summary fields for headless runs,
// and shutdown hooks (a screenshot, flushing files). Libraries register from
// static initialisers, so linking a subsystem is enough to switch it on.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class World;

struct BootOptions {
    bool headless = false;
    int screenWidth = 1280, screenHeight = 720;
    std::filesystem::path dataDir;
    std::string scene;
    uint64_t seed = 1;
    std::optional<int64_t> frames;
    std::string inputScript;
    std::string screenshot;
    bool summary = false;
    /// Options a subsystem declared with addOption ("level" -> "3").
    std::map<std::string, std::string> extra;
};

namespace boot {

/// Called in ascending `order` once the world exists, before the first scene loads.
void addHook(int order, std::string name, std::function<void(World&, const BootOptions&)> hook);
void runHooks(World& world, const BootOptions& options);

/// Called after the last frame (ascending order).
void addShutdownHook(int order, std::string name, std::function<void(World&, const BootOptions&)> hook);
void runShutdownHooks(World& world, const BootOptions& options);

/// Adds fields to the headless summary line.
void addSummaryField(std::function<void(World&, nlohmann::json&)> fill);
nlohmann::json summary(World& world);

/// A command-line option `--NAME VALUE` a subsystem understands; `help` is one line.
void addOption(std::string name, std::string help);
const std::map<std::string, std::string>& options();

/// The loop of a windowed run (set by the window layer); returns the exit code.
using WindowLoop = std::function<int(World&, const BootOptions&)>;
void setWindowLoop(WindowLoop loop);
const WindowLoop& windowLoop();

}  // namespace boot
}  // namespace eng
