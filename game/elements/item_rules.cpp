// What items ask of a level's data, for the level checker: the colliders and
// bodies the falling and moving kinds act on, and the objects each trigger shows.
#include <string>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_rules.h"
#include "game/core/map.h"
#include "game/elements/item_kinds.h"
#include "game/elements/items_control.h"

namespace {

using level_check::Report;

// Tests on single items run during the walk, while needs that concern the level's Map are only
// noted in two flags and settled afterwards, so ten key items still give one report about an empty
// group.
void checkItems(const eng::GameObject& level, const Report& report) {
    const Map* map = level.getComponent<Map>();
    bool needsActiveObj = false, needsGroup = false;
    level_check::eachComponent<ItemsControl>(level, [&](const ItemsControl& item) {
        const eng::GameObject& o = item.gameObject();
        const int kind = static_cast<int>(item.Types);
        // Zero is refused too, although the kind table has a row for it: that row is the "(none)"
        // entry with no reactions. Returning here avoids labelling the item with the fallback
        // row's name.
        if (kind < 1 || kind > 18) {
            report(&o, "ItemsControl.Types " + std::to_string(kind) + " is not an item kind (1 to 18)");
            return;
        }
        const std::string k = "kind " + std::to_string(kind) + " " + std::string(item_kinds::row(item.Types).name);
        // Adds the kind to each message, so the cases below state only the condition and what is
        // lacking. It reports on the item itself, which is why Map needs do not go through it.
        auto need = [&](bool ok, const std::string& what) {
            if (!ok) report(&o, what + " (" + k + ")");
        };
        switch (item.Types) {
            case itemTypes::FallingItem:
                // The two needs are tested separately, so an item lacking both parts gets two
                // reports in one run.
                need(o.getComponent<eng::BoxCollider>(), "an item needs a BoxCollider, the trigger that sets it off");
                need(o.getComponent<eng::Body>(), "an item needs a Body to fall with");
                break;
            case itemTypes::Movingtrap:
                need(o.getComponent<eng::BoxCollider>(), "an item needs a BoxCollider, the trigger that sets it off");
                need(o.getComponent<eng::TweenPosition>(), "an item needs a TweenPosition to move by");
                break;
            case itemTypes::Chuy:
                need(o.getComponent<eng::Body>(), "an item needs a Body to fall with");
                break;
            // The child count is enough here; which child is shown, or what it carries, is not
            // examined.
            case itemTypes::InvisibleTrap:
                need(o.transform().childCount() > 0, "an item needs a child, the trap it shows");
                break;
            case itemTypes::HideandSeekGround:
            case itemTypes::ChangePosWinflag:
                need(static_cast<bool>(item.NextObject), "ItemsControl.NextObject must be set");
                break;
            case itemTypes::GiantMushroom:
                need(static_cast<bool>(item.tweenPos), "ItemsControl.tweenPos must be set");
                break;
            case itemTypes::ActiveEnemy:
                // An empty list and a list with holes are different failures: the first gives one
                // report for the item, the loop gives one for each hole and nothing for an empty
                // list.
                need(!item.objActive.empty(), "ItemsControl.objActive must list what it shows");
                for (size_t i = 0; i < item.objActive.size(); ++i)
                    if (!item.objActive[i]) report(&o, "ItemsControl.objActive item " + std::to_string(i) + " is empty");
                break;
            case itemTypes::Ta:
                needsActiveObj = true;
                break;
            case itemTypes::Key:
            case itemTypes::ChangeAllToCoin:
                needsGroup = true;
                break;
            default:
                break;
        }
    });
    // The item tests above need no Map and have already reported, so leaving now drops only the
    // tests on the level's fields.
    if (!map) return;
    // This asks for the part only if a Ta item is present. The picture test that follows applies
    // whenever ActiveObj is set, even in a level without such an item.
    if (needsActiveObj && !map->ActiveObj) report(&level, "Map.ActiveObj must be set (a Ta item shows it)");
    // The part a Ta item shows becomes a block that bumps: its height comes from its picture.
    if (const eng::GameObject* part = map->ActiveObj.get(); part && !part->getComponent<eng::SpriteRenderer>())
        report(part, "Map.ActiveObj needs a SpriteRenderer (it becomes a block that bumps)");
    // Only a completely empty group is reported; holes inside it are not looked for here.
    if (needsGroup && map->AllGroundInlevel.empty())
        report(&level, "Map.AllGroundInlevel must not be empty (a key or a coin item acts on it)");
}

// Items that show ground, hide it or turn it to coins: the recorded input proves the way.
bool changesTheWay(const eng::GameObject& o) {
    // The kind alone decides, without looking at what the item refers to. Kinds that only fall,
    // move or affect the player give false.
    const ItemsControl* item = o.getComponent<ItemsControl>();
    if (!item) return false;
    switch (item->Types) {
        case itemTypes::HideandSeekGround:
        case itemTypes::ActiveEnemy:
        case itemTypes::Ta:
        case itemTypes::Key:
        case itemTypes::ChangeAllToCoin:
            return true;
        default:
            return false;
    }
}

// Evaluated during static initialisation, with the unmodelled test registered only after the
// rule's registration has returned true.
const bool registered = level_check::addRule("ItemsControl", &checkItems) &&
                        level_check::addUnmodelled("ItemsControl", &changesTheWay);

}  // namespace
