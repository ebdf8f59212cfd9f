#pragma once
// The settings page's rows for the player's aids. A switch row shows its on
// or off face from the store each time it opens and flips the aid on a tap;
// the speed row steps through the play speeds and shows the chosen one's caption.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"
#include "game/progress/assist_pref.h"

class AssistSwitch : public eng::Component {
    TRAPLINE_COMPONENT(AssistSwitch)
public:
    AssistOption Setting = AssistOption::DeathMarks;
    /// The two faces of the switch.
    eng::Ref<eng::GameObject> OnFace, OffFace;

    /// Flips the aid and shows its new face.
    void Toggle();
    void onEnable() override;

private:
    void show(bool on);
};

class AssistSpeedChoice : public eng::Component {
    TRAPLINE_COMPONENT(AssistSpeedChoice)
public:
    /// Shows the chosen speed.
    eng::Ref<eng::Label> Value;
    /// One caption per speed, in the order 100, 80, 60 %.
    std::vector<std::string> Captions;

    /// The next slower speed, then full speed again.
    void Next();
    void onEnable() override;

private:
    void show();
};
