#pragma once
// A spinner whose arm is a row of separate pieces: it shows three of them
// (short) or six (long). Its turning, if any, comes from the level data.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class TrapSpin : public eng::Component {
    TRAPLINE_COMPONENT(TrapSpin)
public:
    /// Arm pieces shown now (3 or 6 after a toggle).
    int ChildCount = 0;
    /// The long arm is shown.
    bool Long = false;
    /// The arm pieces from the centre outwards; at least 6.
    std::vector<eng::Ref<eng::GameObject>> Child;

    /// Toggles between the short and the long arm.
    void ChangeChildCount();
};
