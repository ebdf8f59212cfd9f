#pragma once
// The left-handed layout of the in-game buttons: while the aid is on, the
// listed buttons stand mirrored across the screen (jump on the left, the moves
// on the right). The move pair keeps its reading order: left stays left of right.
// Only the buttons move; the keys and what each button does stay the same.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_anchor.h"

class MirrorButtons : public eng::Component {
    TRAPLINE_COMPONENT(MirrorButtons)
public:
    /// Anchored buttons that mirror.
    std::vector<eng::Ref<eng::GameObject>> Buttons;
    /// Two of Buttons, left to right, that trade their mirrored places.
    std::vector<eng::Ref<eng::GameObject>> KeepOrder;

    /// Places the buttons for the stored choice.
    void Apply();
    void onEnable() override;
    /// Follows a change of the choice at once.
    void update() override;

private:
    struct Place {
        eng::Ref<eng::UIAnchor> anchor;
        eng::Anchor side = eng::Anchor::Center;
        eng::Vec2 margin;
    };
    // The authored places, taken the first time.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool taken = false;
        bool mirrored = false;
        std::vector<Place> authored;
    } live_;
};
