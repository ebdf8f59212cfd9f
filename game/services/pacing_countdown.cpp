/*
 * Counts a stored interval down in game time and, at its end, runs a warning followed by an
 * interstitial. update() does the counting and starts CountTime, which freezes the game and asks
 * the bridge for the ad; warningAdEnded then unfreezes it and resumes counting. CheckShowAds takes
 * a separate path without a warning and ends in onDemandAdEnded. Both paths call their ending
 * directly when no ad was shown, because the bridge then leaves the continuation to nobody.
 */
#include "game/services/pacing_countdown.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progress/assist_pref.h"
#include "game/progress/play_clock.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/service_text.h"
#include "game/services/velko_bridge.h"

namespace Ferrant {

TRAPLINE_REGISTER(PacingCountdown) {
    t.field("labelCount", &PacingCountdown::labelCount);
    t.field("labelWaiting", &PacingCountdown::labelWaiting);
    t.field("bg", &PacingCountdown::bg);
    t.field("countTime", &PacingCountdown::countTime);
    t.method("SetCountTime", &PacingCountdown::SetCountTime);
    t.method("ContinueCountTime", &PacingCountdown::ContinueCountTime);
    t.method("ResetCountTime", &PacingCountdown::ResetCountTime);
    t.method("CheckShowAds", &PacingCountdown::CheckShowAds);
}

namespace {

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->setActive(on);
}
void setActive(const eng::Ref<eng::Label>& label, bool on) {
    if (eng::Label* l = label.get()) l->gameObject().setActive(on);
}
void setText(const eng::Ref<eng::Label>& label, const char* text) {
    if (eng::Label* l = label.get()) l->text = text;
}

}  // namespace

void PacingCountdown::start() {
    setInterval(firstInterval());
    eng::log::info("Time range " + floatText(interval()));
}

void PacingCountdown::update() {
    if (!countTime) return;
    // Stored every frame (on disk within a second), so the time left survives a restart.
    setInterval(interval() - PlayClock::delta(world()));
    // The last frame may overshoot: 0.01 left minus a 0.016 frame gives -0.006, which also ends
    // the interval.
    if (interval() > 0) return;
    // Has to come before startRoutine, since it stops the routine in warningRoutine. It also turns
    // counting off, so no second warning starts while this one runs.
    ResetCountTime();
    IronSourceBridge* bridge = IronSourceBridge::instance.get();
    if (bridge && bridge->CheckShowAds()) warningRoutine = startRoutine(CountTime());
    else countTime = true;  // nothing to show: count a new full interval
}

void PacingCountdown::ResetCountTime() {
    countTime = false;
    // Refills the full interval but leaves counting off; a caller that wants it to go on must set
    // countTime afterwards.
    setInterval(VelkoBridge::TimeShowAdsSpam());
    setActive(bg, false);
    setActive(labelWaiting, false);
    setActive(labelCount, false);
    if (warningRoutine) {
        stopRoutine(warningRoutine);
        warningRoutine = 0;
    }
}

eng::Routine PacingCountdown::CountTime() {
    setActive(labelCount, true);
    setText(labelCount, "Ads in 4 seconds");
    co_await eng::wait(PlayClock::scaledWait(1));
    setText(labelCount, "Ads in 3 seconds");
    co_await eng::wait(PlayClock::scaledWait(1));
    setText(labelCount, "Ads in 2 seconds");
    co_await eng::wait(PlayClock::scaledWait(1));
    setText(labelCount, "Ads in 1 seconds");
    co_await eng::wait(PlayClock::scaledWait(1));
    setText(labelCount, "Ads in 0 seconds");
    // The whole warning takes four waits of 1 and one of 0.2, so 4.2 seconds.
    co_await eng::wait(PlayClock::scaledWait(0.2f));
    setActive(labelCount, false);
    setActive(bg, true);
    setActive(labelWaiting, true);
    // Frozen only after the last wait, as the game clock stands still at time scale 0.
    world().time().setTimeScale(0);
    eng::Ref<PacingCountdown> self(this);
    IronSourceBridge* bridge = IronSourceBridge::instance.get();
    // The bridge checks again here, because the answer update() got is over four seconds old and
    // the ad may no longer be allowed or ready.
    const bool shown = bridge && bridge->ShowInterAdsIron({[self] {
                           if (self) self->warningAdEnded();
                       }});
    if (!shown) warningAdEnded();
}

void PacingCountdown::warningAdEnded() {
    countTime = true;
    // Restores the player's chosen speed from AssistPref instead of a fixed 1.
    world().time().setTimeScale(AssistPref::playTimeScale());
    setActive(bg, false);
    setActive(labelWaiting, false);
}

void PacingCountdown::CheckShowAds() {
    // Nothing in this method sets the time scale back; what follows the ad is left to
    // onDemandAdEnded in the derived class.
    world().time().setTimeScale(0);
    eng::Ref<PacingCountdown> self(this);
    IronSourceBridge* bridge = IronSourceBridge::instance.get();
    const bool shown = bridge && bridge->ShowInterAdsIron({[self] {
                           if (self) self->onDemandAdEnded();
                       }});
    if (!shown) onDemandAdEnded();
}

}  // namespace Ferrant
