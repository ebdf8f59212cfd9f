#pragma once
// On the title page, after the app was killed inside a level: a dialog offers
// to carry on from the point a revive would have used, or to go to the level
// screen. Continuing runs the revive sequence without a video, so the player
// stands where a revive would put it.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"

class ResumeOffer : public eng::Component {
    TRAPLINE_COMPONENT(ResumeOffer)
public:
    /// The dialog, hidden unless there is a level to carry on.
    eng::Ref<eng::GameObject> Dialog;
    /// Its question; "{level}" in QuestionText stands for the level's number.
    eng::Ref<eng::Label> Question;
    std::string QuestionText = "Carry on with level {level}?";

    /// Back into the level, at the stored point.
    void Continue();
    /// To the level screen; the stored point is dropped.
    void ToLevels();

    void start() override;

private:
    bool offered_ = false;
};
