/*
 * Works out which node carried objects belong under, and moves a carrier's player children back to
 * it.
 */
#include "game/elements/riders.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"

eng::Transform* levelNode(const eng::GameObject& fallback) {
    if (GameplayControl* g = GameplayControl::_instance.get())
        if (Map* m = g->CurrentMap.get()) return &m->transform();
    return fallback.transform().parent();
}

void handBackRiders(eng::GameObject& carrier) {
    eng::Transform& t = carrier.transform();
    // Riders are gathered first because setParent changes the child list being indexed;
    // reparenting inside the loop could skip a child.
    std::vector<eng::Transform*> riders;
    for (int i = 0; i < t.childCount(); ++i)
        if (t.child(i).gameObject().getComponent<PlayerControl>()) riders.push_back(&t.child(i));
    eng::Transform* level = levelNode(carrier);
    // When the carrier is itself the level node, its riders are left without a parent, since
    // handing them back would keep them on the carrier.
    for (eng::Transform* r : riders) r->setParent(level == &t ? nullptr : level, true);
}
