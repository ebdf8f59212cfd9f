#pragma once
// Which kinds and which level pieces the levels use: every kind field of every
// component (GroundType, itemTypes, EnemyType, PipeTypes, the win rule TypeMap,
// and any kind a new piece declares) with the levels each value appears in, and
// the values and pieces no level uses. Read from the built level templates and
// the templates their pieces name (what a spawner releases) or take from the
// game scene's shelf (the item a block pops), through the type
// registry, so a piece that lands later is covered without an edit here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Prefab;
class World;
struct KindInfo;
}  // namespace eng

namespace level_check {

struct Coverage {
    struct Kind {
        const eng::KindInfo* info = nullptr;
        std::set<std::string> fields;                ///< "SpecialGround.Types"
        std::map<int64_t, std::set<int>> levels;     ///< value -> level numbers
    };
    std::vector<int> levels;                         ///< every level looked at
    std::map<std::string, Kind> kinds;               ///< by kind name
    std::map<std::string, std::set<int>> pieces;     ///< the game's component types found, with their levels
    std::set<std::string> unusedPieces;              ///< level elements and enemies no level holds
};

/// The game scene's shelf template under a field name of `EnemyPrefabs`, or null.
using Shelf = std::function<const eng::Prefab*(const std::string& field)>;

/// `levels`: level number and template. `notPieces`: component types that are
/// not level pieces even if registered with them (those the game scene holds).
/// `shelf` resolves what pieces release from the game scene's shelf.
Coverage coverage(const std::vector<std::pair<int, std::shared_ptr<eng::Prefab>>>& levels,
                  const std::set<std::string>& notPieces = {}, const Shelf& shelf = {});

/// Builds every LevelN.json of `levelsDir` (one that does not load is left out:
/// the checker reports it) and covers them; the game scene of the world's content
/// folder says which types are not level pieces, and its shelf what blocks release.
Coverage coverageOf(eng::World& world, const std::filesystem::path& levelsDir);

/// The report, one kind or the pieces per block; levels as "1-3, 7".
std::string formatCoverage(const Coverage& c);

}  // namespace level_check
