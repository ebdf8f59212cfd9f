#include "game/core/level_rules.h"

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

void eachObject(const eng::GameObject& level, const std::function<void(const eng::GameObject&)>& visit) {
    visit(level);
    for (int i = 0; i < level.transform().childCount(); ++i) eachObject(level.transform().child(i).gameObject(), visit);
}

}  // namespace level_check
