#pragma once
// Levels are data files, content/levels/NAME.json: a tile grid with a legend
// for ordinary pieces, plus the special objects with their authored values,
// and the level's Map fields. The reader turns one into a level template (an
// eng::Prefab whose root carries the Map) registered under the file's name,
// so scenes and PrefabsMap name levels like any other template ("Level1").
// docs/levels.md describes the format.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"

namespace eng {
class World;
}

namespace level_file {

/// Bad level data: "FILE: object 'PATH': field 'Type.field': problem" (as the engine loader says it).
struct LevelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One merged piece of the grid: a rectangle of equal tiles, in cells.
struct Run {
    char symbol = 0;
    int col = 0, row = 0;  ///< bottom-left cell; row 0 is the grid's bottom line
    int width = 1, height = 1;
};

/// Merges the grid (lines top to bottom) into rectangles of tiles of the same
/// symbol for every symbol in `merged`: horizontal runs first, then equal runs
/// of the lines above joined into one rectangle. Other symbols give 1x1 runs.
/// Spaces and '.' are empty. Order: bottom-up, left to right.
std::vector<Run> mergeGrid(const std::vector<std::string>& lines, const std::string& merged);

/// content/levels/NAME.json under the world's content folder.
std::filesystem::path levelPath(const eng::World& world, const std::string& name);
/// The level names in content/levels, in level order ("Level1", "Level2", ... "Level10").
std::vector<std::string> listLevels(const eng::World& world);

/// The level file as the engine loader's object tree (the root carries the Map);
/// `file` names it in errors. Throws LevelError.
nlohmann::json toObjectTree(const nlohmann::json& level, const std::string& name, const std::string& file);
/// Reads and builds the level template NAME; throws LevelError.
std::shared_ptr<eng::Prefab> buildLevel(eng::World& world, const std::string& name);

/// Lets templates named after a level file resolve to that level: after this,
/// eng::Loader and every "template" field find "Level3" in content/levels.
void install(eng::World& world);

}  // namespace level_file
