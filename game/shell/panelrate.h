#pragma once
// The rating prompt: a row of star buttons and two button groups, one for a
// low rating (1 to 3 stars: decline) and one for a high rating (4 or 5: rate,
// on the rewarded prompt for keys). Keeps its stars and group until a star is
// chosen again.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class Panelrate : public eng::Component {
    TRAPLINE_COMPONENT(Panelrate)
public:
    /// Shown for 1 to 3 stars.
    eng::Ref<eng::GameObject> GroupBlurbutton;
    /// Shown for 4 or 5 stars.
    eng::Ref<eng::GameObject> GroupNormalbutton;
    /// The lit stars, from the first.
    std::vector<eng::Ref<eng::GameObject>> Starden;

    /// Shows whichever group is named `activePanel` and hides the other.
    void SetactivePanel(std::string activePanel);
    /// Lights the first `index` stars and shows the group for that rating.
    void SetActiveStarden(int index);
    /// Declines for now: "rated" stays as it is.
    void NoRate();
    /// Marks the game rated and opens the store page.
    void Rate();
    /// As Rate, plus 10 keys.
    void RateForkey();

    /// Keys given for rating from the rewarded prompt.
    static constexpr int kRateReward = 10;

private:
    void closeAfterRating();
};
