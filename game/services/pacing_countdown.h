#pragma once
// What both interstitial pacing controllers share: while counting, a stored
// interval of game time runs down; at its end, when an interstitial may show,
// a four-second warning runs and the interstitial shows with the game frozen.
#include "engine/core/type_registry.h"
#include "engine/ui/label.h"

namespace Ferrant {

class PacingCountdown : public eng::Component {
    TRAPLINE_COMPONENT(PacingCountdown)
public:
    /// The countdown text.
    eng::Ref<eng::Label> labelCount;
    /// The waiting text shown while the ad opens.
    eng::Ref<eng::Label> labelWaiting;
    /// Backing shown behind labelWaiting while the ad opens.
    eng::Ref<eng::GameObject> bg;
    /// The interval is being counted down.
    bool countTime = false;
    /// The running warning routine, if one was started.
    eng::RoutineId warningRoutine = 0;

    void SetCountTime(bool flag) { countTime = flag; }
    void ContinueCountTime() { countTime = true; }
    void ResetCountTime();
    /// An interstitial now, with the game frozen while it shows.
    void CheckShowAds();
    /// The warning, then the interstitial.
    eng::Routine CountTime();

    void start() override;
    void update() override;

protected:
    /// Seconds left in the interval (a persisted property).
    virtual float interval() const = 0;
    virtual void setInterval(float seconds) = 0;
    /// The interval set before the first frame.
    virtual float firstInterval() const = 0;
    /// After CheckShowAds' interstitial closed or was declined.
    virtual void onDemandAdEnded() = 0;

private:
    void warningAdEnded();
};

}  // namespace Ferrant
