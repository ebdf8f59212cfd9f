// The headless run's summary lists the enemies of the running level: their
// kind, place, speed and hit points, and whether a shell is in its shell, so
// recorded runs and level tests can say what became of them.
#include <nlohmann/json.hpp>

#include "engine/core/boot.h"
#include "engine/core/world.h"
#include "game/enemies/enemy.h"

namespace {

const bool registered = [] {
    eng::boot::addSummaryField([](eng::World& world, nlohmann::json& j) {
        nlohmann::json list = nlohmann::json::array();
        for (const Enemy* e : world.findAll<Enemy>()) {
            if (e->gameObject().destroying()) continue;
            const eng::Vec3 p = e->transform().position();
            list.push_back({{"kind", static_cast<int>(e->Types)},
                            {"x", p.x},
                            {"y", p.y},
                            {"speed", e->Speed},
                            {"hp", e->HP},
                            {"defense", e->Defense},
                            {"dead", e->isDie}});
        }
        j["enemies"] = std::move(list);
    });
    return true;
}();

}  // namespace
