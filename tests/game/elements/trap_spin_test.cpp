// The spinner's arm: three pieces or six, whatever was shown before.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "game/elements/trap_spin.h"

// Toggles a hub with seven pieces twice and checks which pieces are active after each toggle. The
// pieces go into Child in creation order, and a toggle must set each one outright, showing the
// first ChildCount and hiding the rest.
TEST(TrapSpin, FirstToggleShowsTheLongArmTheSecondTheShortOneWhateverWasShown) {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::GameObject* hub = world.createObject("Spin");
    auto* spin = hub->addComponent<TrapSpin>();
    std::vector<eng::GameObject*> arm;
    for (int i = 0; i < 7; ++i) {
        arm.push_back(world.createObject("Piece", &hub->transform()));
        spin->Child.emplace_back(arm.back());
    }
    // Authored with a scattered arm shown.
    for (int i : {1, 4, 6}) arm[static_cast<size_t>(i)]->setActive(false);
    // One character per piece in Child order; the authored state would read "#.##.#.".
    auto shown = [&] {
        std::string s;
        for (auto* p : arm) s += p->activeSelf() ? '#' : '.';
        return s;
    };
    spin->ChangeChildCount();
    EXPECT_TRUE(spin->Long);
    EXPECT_EQ(spin->ChildCount, 6);
    EXPECT_EQ(shown(), "######.");
    spin->ChangeChildCount();
    EXPECT_EQ(spin->ChildCount, 3);
    EXPECT_EQ(shown(), "###....");
}
