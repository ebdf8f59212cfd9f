#pragma once
// The kind table of ItemsControl: one row per itemTypes with its name and its
// reactions. Trigger reactions run when a collider whose tag contains the
// player's enters the item; contact reactions when a body touches it.
// item_pickups.cpp holds the items that change the player or the level,
// item_traps.cpp the ones that spring something.
#include <string_view>

namespace eng {
struct Contact;
}
class ItemsControl;
enum class itemTypes;

namespace item_kinds {

using OnTrigger = void (*)(ItemsControl&);
using OnContact = void (*)(ItemsControl&, const eng::Contact&);

struct Row {
    std::string_view name;
    OnTrigger trigger;  ///< null: the player walking in changes nothing
    OnContact contact;  ///< null: touching it changes nothing
};

/// The row of `kind`; unknown kinds read as a row that does nothing.
const Row& row(itemTypes kind);

// --- pickups (item_pickups.cpp)
void takeInvisible(ItemsControl& item);
void takeChangeAllToCoin(ItemsControl& item);
void takeBomb(ItemsControl& item);
void takeFlip(ItemsControl& item);
void takeSung(ItemsControl& item);
void takeKey(ItemsControl& item);
void takeBuffHP(ItemsControl& item);
void touchGiant(ItemsControl& item, const eng::Contact& c);
void touchGrowth(ItemsControl& item, const eng::Contact& c);

// --- traps and triggers (item_traps.cpp)
void springFalling(ItemsControl& item);
void springInvisibleTrap(ItemsControl& item);
void springChuy(ItemsControl& item);
void springHideandSeek(ItemsControl& item);
void springMovingtrap(ItemsControl& item);
void springWinflag(ItemsControl& item);
void springActiveEnemy(ItemsControl& item);
void springTa(ItemsControl& item);

}  // namespace item_kinds
