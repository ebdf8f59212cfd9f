/*
 * Switches a spinner's arm between two lengths by activating the leading entries of Child and
 * deactivating the rest.
 */
#include "game/elements/trap_spin.h"

#include <algorithm>

TRAPLINE_REGISTER(TrapSpin) {
    t.field("ChildCount", &TrapSpin::ChildCount);
    t.field("Long", &TrapSpin::Long);
    t.field("Child", &TrapSpin::Child);
    t.method("ChangeChildCount", &TrapSpin::ChangeChildCount);
}

namespace {
constexpr int kShortArm = 3;
constexpr int kLongArm = 6;
}  // namespace

void TrapSpin::ChangeChildCount() {
    Long = !Long;
    // Everything goes off first, so that shrinking from six to three leaves no outer piece
    // showing.
    for (const auto& piece : Child)
        if (piece) piece->setActive(false);
    ChildCount = Long ? kLongArm : kShortArm;
    // A spinner authored with fewer pieces shows what it has.
    const int shown = std::min(ChildCount, static_cast<int>(Child.size()));
    // With four pieces, the long arm sets ChildCount to 6 but activates only four.
    for (int i = 0; i < shown; ++i)
        if (eng::GameObject* piece = Child[static_cast<size_t>(i)].get()) piece->setActive(true);
}
