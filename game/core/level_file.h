#pragma once
// Levels are data files, content/levels/NAME.json: a tile grid with a legend
// for ordinary pieces, plus the special objects with their authored values,
// and the level's Map fields. The reader turns one into a level template (an
// eng::Prefab whose root carries the Map) registered under the file's name,
// so scenes and PrefabsMap name levels like any other template ("Level1").
// docs/levels.md describes the format.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/data/loader.h"

namespace eng {
class World;
}

namespace level_file {

/// Bad level data: "FILE: object 'PATH': field 'Type.field': problem", or
/// "FILE: grid line L, column C: problem"; the engine loader's own error type.
using LevelError = eng::LoadError;

/// One merged piece of the grid: a rectangle of equal tiles, in cells.
struct Run {
    char symbol = 0;
    int col = 0, row = 0;  ///< bottom-left cell; row 0 is the grid's bottom line
    int width = 1, height = 1;
};

/// Merges the grid (lines top to bottom) into rectangles of tiles of the same
/// symbol for every symbol in `merged`: maximal horizontal runs, then equal
/// runs of the lines above joined into one rectangle. Other symbols give 1x1
/// runs. Spaces and '.' are empty. Order: by bottom row, then by column.
std::vector<Run> mergeGrid(const std::vector<std::string>& lines, const std::string& merged);

/// content/levels/NAME.json under the world's content folder.
std::filesystem::path levelPath(const eng::World& world, const std::string& name);
/// True for names a level file may have: "Level" followed by a number.
bool isLevelName(const std::string& name);
/// The level names in content/levels, in level order ("Level1", "Level2", ... "Level10").
std::vector<std::string> listLevels(const eng::World& world);

/// Builds a level template from a level document; `file` names it in errors.
std::shared_ptr<eng::Prefab> buildLevel(eng::World& world, const nlohmann::json& level, const std::string& name,
                                        const std::string& file);
/// Reads and builds content/levels/NAME.json.
std::shared_ptr<eng::Prefab> loadLevel(eng::World& world, const std::string& name);

/// Lets templates named after a level file resolve to that level: after this,
/// eng::Loader and every template field find "Level3" in content/levels.
void install(eng::World& world);

}  // namespace level_file
