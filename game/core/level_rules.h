#pragma once
// Rules that a level piece puts on its own authored values, registered from the
// piece's own file, so a new piece teaches the level checker without an edit
// here. A rule sees the built level template (nothing runs) and reports each
// problem against the object that holds it.
//
//   namespace {
//   void checkPipes(const eng::GameObject& level, const level_check::Report& report) {
//       level_check::eachComponent<PipeControl>(level, [&](const PipeControl& p) {
//           if (p.Type == PipeTypes::ShowTrapPipe && !p.Trap) report(&p.gameObject(), "PipeControl.Trap must be set");
//       });
//   }
//   const bool registered = level_check::addRule("PipeControl", &checkPipes);
//   }  // namespace
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace eng {
class Collider;
class Component;
}

namespace level_check {

/// One problem on `object` (nullptr: the whole level).
using Report = std::function<void(const eng::GameObject* object, std::string problem)>;
/// A rule over one level template; `level` is its root.
using Rule = void (*)(const eng::GameObject& level, const Report& report);

/// Adds a rule under a name (the piece it serves); returns true so a static
/// initialiser can call it. Rules run in the order they were added.
bool addRule(std::string name, Rule rule);
/// Every rule added so far.
const std::vector<std::pair<std::string, Rule>>& rules();

/// What moving pieces mean for the reachability rule. A ride: standing on the
/// top of the box `from`, the player is carried to the top of the box `to`
/// (world boxes of the level as built, before anything moves).
struct Ride {
    eng::Vec2 fromMin, fromMax, toMin, toMax;
};
using RideRule = void (*)(const eng::GameObject& level, std::vector<Ride>& out);
/// Adds the rides a kind of piece gives; returns true for a static initialiser.
bool addRides(std::string name, RideRule rule);
const std::vector<std::pair<std::string, RideRule>>& rideRules();

/// A piece that wins the level where the player reaches it (as the finish
/// flag does): the box the player must reach, and the piece.
struct Finish {
    eng::Vec2 min, max;
    const eng::GameObject* object = nullptr;
};
using FinishRule = void (*)(const eng::GameObject& level, std::vector<Finish>& out);
bool addFinishes(std::string name, FinishRule rule);
const std::vector<std::pair<std::string, FinishRule>>& finishRules();

/// True for an object whose motion the reachability rule does not model
/// (springs, belts, grounds that appear or follow the player): when the rule
/// finds no way to the flag in a level that holds one, the level's recorded
/// winning input is the proof instead.
using Unmodelled = bool (*)(const eng::GameObject& object);
bool addUnmodelled(std::string name, Unmodelled test);
const std::vector<std::pair<std::string, Unmodelled>>& unmodelled();

/// What a piece releases from the game scene's shelf (`EnemyPrefabs`) at run
/// time, such as the item a block pops: the names of the shelf's fields. The
/// coverage report follows those templates as it follows a piece's own
/// template fields, so an item only a block releases still counts for its level.
using ShelfRule = void (*)(const eng::Component& piece, std::vector<std::string>& shelfFields);
/// Adds the shelf rule of the component type `typeName`; returns true for a static initialiser.
bool addShelfReleases(std::string typeName, ShelfRule rule);
const std::vector<std::pair<std::string, ShelfRule>>& shelfRules();

/// The world box of a box or circle collider of a level template (nothing has
/// been simulated yet; rotation is not used by level pieces). False for other shapes.
bool templateBox(const eng::Collider& c, eng::Vec2& min, eng::Vec2& max);

/// Every object of the level's tree, hidden ones included (they may be shown
/// later), parents before children.
void eachObject(const eng::GameObject& level, const std::function<void(const eng::GameObject&)>& visit);

/// Every component of type T in the level's tree, hidden objects included.
template <class T, class F>
void eachComponent(const eng::GameObject& level, F&& visit) {
    eachObject(level, [&](const eng::GameObject& o) {
        for (const T* c : o.getComponents<T>()) visit(*c);
    });
}

}  // namespace level_check
