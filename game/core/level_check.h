#pragma once
// The level checker: builds every level file and applies every rule the game
// puts on level data (the win rule's numbers, safe points, the spawn point, a
// finish the player can reach, the camera settings), reporting each violation
// with the file and the object.
#include <string>
#include <vector>

namespace eng {
class Prefab;
class World;
}  // namespace eng

namespace level_check {

struct Violation {
    std::string file;
    std::string object;  ///< path from the level's root; empty for the whole file
    std::string problem;
};

/// "FILE: object 'PATH': problem" (or "FILE: problem").
std::string format(const Violation& v);

/// How far the player gets in one jump, for the reachability rule (units).
struct Reach {
    float rise = 2.2f;   ///< highest step up onto a surface
    float gap = 3.5f;    ///< widest gap jumped across at the same height
    float bounce = 5.0f; ///< highest step up from a springy cloud
};

/// The rules on one built level template; `file` names it in the report.
std::vector<Violation> checkLevel(const eng::Prefab& level, const std::string& file, const Reach& reach = {});

/// Builds and checks every level of content/levels (a level that does not load
/// is one violation with the loader's message), that each has its recorded
/// input, and that the game scene's PrefabsMap lists the levels in order, with
/// null in the slot of a level still to come. Each piece's own rules
/// (level_rules.h) run on every level.
std::vector<Violation> checkAll(eng::World& world, const Reach& reach = {});

}  // namespace level_check
