/*
 * Keeps the lists of hooks that level pieces register for the checker, and offers two helpers for
 * reading a built level. Each add function appends to the list chosen by its hook's type, and the
 * matching getter returns that same list in the order of the additions.
 */
#include "game/core/level_rules.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"

namespace level_check {

namespace {
// Function-local lists, one per kind of hook: hooks are added from static
// initialisers of other files, in no order the language promises relative to this one.
template <class Hook>
std::vector<std::pair<std::string, Hook>>& hooks() {
    // The list is created on first use, whichever initialiser gets here first. Lists are told
    // apart by type alone, so two hooks with the same signature would share one.
    static std::vector<std::pair<std::string, Hook>> list;
    return list;
}

template <class Hook>
bool add(std::string name, Hook hook) {
    hooks<Hook>().emplace_back(std::move(name), hook);
    return true;
}
}  // namespace

bool addRule(std::string name, Rule rule) { return add(std::move(name), rule); }
const std::vector<std::pair<std::string, Rule>>& rules() { return hooks<Rule>(); }

bool addRides(std::string name, RideRule rule) { return add(std::move(name), rule); }
const std::vector<std::pair<std::string, RideRule>>& rideRules() { return hooks<RideRule>(); }

bool addFinishes(std::string name, FinishRule rule) { return add(std::move(name), rule); }
const std::vector<std::pair<std::string, FinishRule>>& finishRules() { return hooks<FinishRule>(); }

bool addUnmodelled(std::string name, Unmodelled test) { return add(std::move(name), test); }
const std::vector<std::pair<std::string, Unmodelled>>& unmodelled() { return hooks<Unmodelled>(); }

bool addShelfReleases(std::string typeName, ShelfRule rule) { return add(std::move(typeName), rule); }
const std::vector<std::pair<std::string, ShelfRule>>& shelfRules() { return hooks<ShelfRule>(); }

// A negative scale mirrors a piece, hence the absolute values: a box 2 wide at scale -1.5 has a
// half width of 1.5. When the shape is refused, min and max stay untouched.
bool templateBox(const eng::Collider& c, eng::Vec2& min, eng::Vec2& max) {
    const eng::GameObject& o = c.gameObject();
    const eng::Vec3 s = o.transform().lossyScale();
    const eng::Vec3 centre = o.transform().transformPoint({c.offset().x, c.offset().y, 0});
    eng::Vec2 half;
    if (auto* box = dynamic_cast<const eng::BoxCollider*>(&c)) half = {box->size().x * 0.5f, box->size().y * 0.5f};
    else if (auto* circle = dynamic_cast<const eng::CircleCollider*>(&c)) half = {circle->radius(), circle->radius()};
    else return false;
    half = {std::fabs(half.x * s.x), std::fabs(half.y * s.y)};
    min = {centre.x - half.x, centre.y - half.y};
    max = {centre.x + half.x, centre.y + half.y};
    return true;
}

// Depth first: a child's whole subtree is visited before its next sibling.
void eachObject(const eng::GameObject& level, const std::function<void(const eng::GameObject&)>& visit) {
    visit(level);
    for (int i = 0; i < level.transform().childCount(); ++i) eachObject(level.transform().child(i).gameObject(), visit);
}

}  // namespace level_check
