// What special ground blocks and spinners ask of a level's data, for the
// level checker: the references each kind acts on, the ground groups the
// switch blocks swap, a spinner's arm pieces.
#include <string>
#include <vector>

#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_rules.h"
#include "game/core/map.h"
#include "game/elements/ground_kinds.h"
#include "game/elements/movement_platform.h"
#include "game/elements/special_ground.h"
#include "game/elements/trap_spin.h"

namespace {

using level_check::Report;

// Joins number and name so that a report can be matched to the enum as well as to the kind table:
// a block whose value is 3 is labelled "kind 3" followed by its row's name.
std::string kindName(GroundType t) {
    return "kind " + std::to_string(static_cast<int>(t)) + " " + std::string(ground_kinds::row(t).name);
}

// Slots are counted from zero, so a hole in the third place reads "item 2 is empty". A list with
// no entries passes without a report; a kind that cannot do without entries has to be tested for
// that separately.
template <class T>
void emptyItems(const eng::GameObject& o, const std::vector<eng::Ref<T>>& list, const std::string& field, const Report& report) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) report(&o, field + " item " + std::to_string(i) + " is empty");
}

// An object can carry several colliders, some solid and some triggers, so the search goes through
// the whole list and one trigger among them is enough.
bool hasTrigger(const eng::GameObject& o) {
    for (const eng::Collider* c : o.getComponents<eng::Collider>())
        if (c->isTrigger()) return true;
    return false;
}

// Holes are reported on the level, since there is no object to point at, while an incomplete
// member is reported on itself. The null test has to come first because the second test calls into
// the object. Both components matter: setGroup flips the collider to a trigger and changes the
// picture, and it silently skips whichever one is absent.
void checkGroup(const eng::GameObject& level, const std::vector<eng::Ref<eng::GameObject>>& group, const std::string& field,
                const std::string& why, const Report& report) {
    if (group.empty()) report(&level, "Map." + field + " must not be empty (" + why + ")");
    for (size_t i = 0; i < group.size(); ++i) {
        const eng::GameObject* o = group[i].get();
        if (!o) {
            report(&level, "Map." + field + " item " + std::to_string(i) + " is empty");
        } else if (!o->getComponent<eng::Collider>() || !o->getComponent<eng::SpriteRenderer>()) {
            report(o, "a member of Map." + field + " needs a collider and a SpriteRenderer (" + why + ")");
        }
    }
}

// Each block is judged on its own during the walk, but the level's two groups are judged once
// afterwards. A level object without a Map skips the tests on Map fields and still gets the tests
// on its blocks.
void checkGrounds(const eng::GameObject& level, const Report& report) {
    const Map* map = level.getComponent<Map>();
    bool switchesGroups = false;
    level_check::eachComponent<SpecialGround>(level, [&](const SpecialGround& g) {
        const eng::GameObject& o = g.gameObject();
        const int kind = static_cast<int>(g.Types);
        const std::string k = kindName(g.Types);
        // Leaving here keeps a block of unknown kind, such as -1 or 33, to this one report; the
        // tests below would have no meaning for it.
        if (kind < 0 || kind > 32) {
            report(&o, "SpecialGround.Types " + std::to_string(kind) + " is not a ground kind (0 to 32)");
            return;
        }
        // Two kinds are excused from having a picture. For SplitGround, splitApart looks for a
        // renderer before hiding it, so the block can come apart without one.
        if (g.Types != GroundType::HiddenGround && g.Types != GroundType::SplitGround &&
            !o.getComponent<eng::SpriteRenderer>())
            report(&o, "a special ground of " + k + " needs a SpriteRenderer (its height decides a hit from below)");
        // These three lists are tested for every valid kind, including kinds whose reaction never
        // reads them, so a leftover hole is reported as well.
        emptyItems(o, g.ObjSwitch, "SpecialGround.ObjSwitch", report);
        emptyItems(o, g.trapSpin, "SpecialGround.trapSpin", report);
        emptyItems(o, g.GroupfallingBrick, "SpecialGround.GroupfallingBrick", report);
        switch (g.Types) {
            case GroundType::MultiGoreGround:
                if (!g.Board) report(&o, "SpecialGround.Board must be set (" + k + " shows it on the first hit)");
                break;
            // The empty reference is tested before its component, so getComponent is not called
            // through a Board that was never set. Both failures give the same message.
            case GroundType::ActiveMoveGround:
                if (!g.Board || !g.Board->getComponent<MovementPlatform>())
                    report(&o, "SpecialGround.Board must be set to an object with a MovementPlatform (" + k + " starts it)");
                break;
            case GroundType::ChangePosGround:
                if (!o.getComponent<eng::TweenPosition>()) report(&o, "a special ground of " + k + " needs a TweenPosition (it rises by it)");
                break;
            case GroundType::FallingGround:
                if (!o.getComponent<eng::Collider>()) report(&o, "a special ground of " + k + " needs a collider (to stand on)");
                break;
            case GroundType::SplitGround:
            case GroundType::BlurGround:
                if (!hasTrigger(o)) report(&o, "a special ground of " + k + " needs a trigger collider (it reacts to the player inside it)");
                break;
            // Only a flag is raised here because the groups belong to the level: with three switch
            // blocks, testing them at this point would repeat each group report three times.
            case GroundType::SwitchGroupGround:
                switchesGroups = true;
                // setGroup leaves the picture alone when the look is null, so without SpriteChange
                // a group would turn passable and still look solid.
                if (!g.SpriteChange) report(&o, "SpecialGround.SpriteChange must be set (" + k + " shows passable grounds with it)");
                break;
            case GroundType::Spawnta:
                // The fault lies in the level's data, so it is reported on the level and not on
                // the block. Two blocks of this kind give the same report twice.
                if (map && !map->ActiveObj) report(&level, "Map.ActiveObj must be set (" + k + " releases an item that shows it)");
                break;
            case GroundType::SpawnKey:
            case GroundType::ChangeAllCoin:
                if (map && map->AllGroundInlevel.empty())
                    report(&level, "Map.AllGroundInlevel must not be empty (" + k + " releases an item that acts on it)");
                break;
            default:
                break;
        }
    });
    // The walk has finished, so the flag now speaks for all blocks. Both groups are needed because
    // each hit makes one passable and the other solid.
    if (switchesGroups && map) {
        const std::string why = "a SwitchGroupGround swaps the two groups";
        checkGroup(level, map->AllGroundInlevel, "AllGroundInlevel", why, report);
        checkGroup(level, map->AllGround2InLevel, "AllGround2InLevel", why, report);
    }
}

void checkSpinners(const eng::GameObject& level, const Report& report) {
    level_check::eachComponent<TrapSpin>(level, [&](const TrapSpin& s) {
        // Five pieces are reported and six pass. The count includes empty slots, so six entries
        // with one hole get through here and are caught by the next test.
        if (s.Child.size() < 6) report(&s.gameObject(), "TrapSpin.Child must hold at least 6 arm pieces (its long arm shows six)");
        emptyItems(s.gameObject(), s.Child, "TrapSpin.Child", report);
    });
}

// Blocks that change the way in a way the reachability rule does not follow:
// an invisible block that turns solid, gravity turned round, a block that
// rises, ground groups swapped, shown or turned to coins, a part a Ta shows.
bool changesTheWay(const eng::GameObject& o) {
    // Objects without a SpecialGround are answered with false, which makes the function usable on
    // whatever object it is given.
    const SpecialGround* g = o.getComponent<SpecialGround>();
    if (!g) return false;
    switch (g->Types) {
        case GroundType::InvisibleGround:
        case GroundType::InvisibleSpawnEnemy:
        case GroundType::BreakGround:
            // For these three kinds the answer depends on the setup: a trigger collider must be
            // present and alwaytrigger must be off. With solid colliders only, the block does not
            // count as changing the way.
            return !g->alwaytrigger && hasTrigger(o);
        case GroundType::ChangePosGround:
        case GroundType::ReverseGround:
        case GroundType::SwitchGroupGround:
        case GroundType::Spawnta:
        case GroundType::SpawnKey:
        case GroundType::ChangeAllCoin:
            return true;
        default:
            return false;
    }
}

// The constant exists for the calls in its initialiser, which register the rules during static
// initialisation. Because of the &&, the second registration takes place only if the first returns
// true.
const bool groundsRegistered = level_check::addRule("SpecialGround", &checkGrounds) &&
                               level_check::addUnmodelled("SpecialGround", &changesTheWay);
const bool spinnersRegistered = level_check::addRule("TrapSpin", &checkSpinners);

}  // namespace
