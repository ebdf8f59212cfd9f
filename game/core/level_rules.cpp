#include "game/core/level_rules.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"

namespace level_check {

namespace {
// A function-local list: rules are added from static initialisers of other
// files, in no order the language promises relative to this one.
std::vector<std::pair<std::string, Rule>>& list() {
    static std::vector<std::pair<std::string, Rule>> rules;
    return rules;
}
}  // namespace

bool addRule(std::string name, Rule rule) {
    list().emplace_back(std::move(name), rule);
    return true;
}

const std::vector<std::pair<std::string, Rule>>& rules() { return list(); }

namespace {
std::vector<std::pair<std::string, RideRule>>& rideList() {
    static std::vector<std::pair<std::string, RideRule>> rules;
    return rules;
}
std::vector<std::pair<std::string, Unmodelled>>& unmodelledList() {
    static std::vector<std::pair<std::string, Unmodelled>> tests;
    return tests;
}
}  // namespace

bool addRides(std::string name, RideRule rule) {
    rideList().emplace_back(std::move(name), rule);
    return true;
}

const std::vector<std::pair<std::string, RideRule>>& rideRules() { return rideList(); }

namespace {
std::vector<std::pair<std::string, FinishRule>>& finishList() {
    static std::vector<std::pair<std::string, FinishRule>> rules;
    return rules;
}
}  // namespace

bool addFinishes(std::string name, FinishRule rule) {
    finishList().emplace_back(std::move(name), rule);
    return true;
}

const std::vector<std::pair<std::string, FinishRule>>& finishRules() { return finishList(); }

bool addUnmodelled(std::string name, Unmodelled test) {
    unmodelledList().emplace_back(std::move(name), test);
    return true;
}

const std::vector<std::pair<std::string, Unmodelled>>& unmodelled() { return unmodelledList(); }

namespace {
std::vector<std::pair<std::string, ShelfRule>>& shelfList() {
    static std::vector<std::pair<std::string, ShelfRule>> rules;
    return rules;
}
}  // namespace

bool addShelfReleases(std::string typeName, ShelfRule rule) {
    shelfList().emplace_back(std::move(typeName), rule);
    return true;
}

const std::vector<std::pair<std::string, ShelfRule>>& shelfRules() { return shelfList(); }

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

void eachObject(const eng::GameObject& level, const std::function<void(const eng::GameObject&)>& visit) {
    visit(level);
    for (int i = 0; i < level.transform().childCount(); ++i) eachObject(level.transform().child(i).gameObject(), visit);
}

}  // namespace level_check
