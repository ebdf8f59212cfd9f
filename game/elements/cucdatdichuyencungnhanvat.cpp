#include "game/elements/cucdatdichuyencungnhanvat.h"

#include "game/core/control.h"
#include "game/core/player_control.h"
#include "game/elements/element_rules.h"
#include "game/progress/assist_pref.h"

TRAPLINE_REGISTER(Cucdatdichuyencungnhanvat) {
    t.field("Actived", &Cucdatdichuyencungnhanvat::Actived);
    t.field("Playtween", &Cucdatdichuyencungnhanvat::Playtween);
    t.field("LimitX", &Cucdatdichuyencungnhanvat::LimitX);
}

namespace {
// Seconds of shadowing between drops.
constexpr float kFollowTime = 7.0f;
// Hover height just above the top of the screen, and the drop onto a standing player.
constexpr float kHoverY = 5.55f;
constexpr float kDropY = -1.8f;
// Follow step per frame, whatever the frame time: slower frames follow more slowly
// (and slowed play, to match).
constexpr float kFollowStep = 0.2f;
constexpr float kDropTime = 0.5f;
constexpr float kRestTime = 1.0f;
constexpr float kRiseTime = 2.0f;
}  // namespace

void Cucdatdichuyencungnhanvat::start() {
    TweenPos = getComponent<eng::TweenPosition>();
    startRoutine(delayActive());
}

eng::Routine Cucdatdichuyencungnhanvat::delayActive() {
    co_await eng::wait(kFollowTime);
    Actived = true;
}

void Cucdatdichuyencungnhanvat::lateUpdate() {
    const eng::Vec3 here = transform().position();
    eng::GameObject* target = Target.get();
    if (target && here.x < LimitX) {
        if (Actived) {
            if (!Playtween) startRoutine(PlaytweenPos());
            return;
        }
        const float tx = target->transform().position().x;
        // Starts from the world position and writes the local one: the level's
        // frame is the world's.
        if (here.x == tx) transform().setLocalPosition({tx, kHoverY, 0});
        else transform().setLocalPosition(eng::Vec3::moveTowards(here, {tx, kHoverY, 0}, AssistPref::perFrame(kFollowStep)));
        return;
    }
    PlayerControl* player = Control::CurrentPlayer.get();
    if (player && player->transform().position().x > 0) Target = &player->gameObject();
}

eng::Routine Cucdatdichuyencungnhanvat::PlaytweenPos() {
    Playtween = true;
    if (eng::TweenPosition* t = TweenPos.get()) {
        const eng::Vec3 here = transform().position();
        t->from = here;
        t->to = {here.x, kDropY, 0};
        t->duration = kDropTime;
        t->playForward();
    }
    co_await eng::wait(kRestTime);
    if (eng::TweenPosition* t = TweenPos.get()) {
        t->duration = kRiseTime;
        t->playReverse();  // back up
    }
    co_await eng::wait(kRiseTime);
    Actived = false;
    Playtween = false;
    startRoutine(delayActive());
}

// ---------------------------------------------------------------- level data

namespace {

void checkOverhead(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<Cucdatdichuyencungnhanvat>(level, [&](const Cucdatdichuyencungnhanvat& c) {
        const eng::GameObject& o = c.gameObject();
        element_rules::needPositionTween(o, "a Cucdatdichuyencungnhanvat", report);
        // It writes its hover height and drop as local positions: they are world heights only right under the level.
        if (o.transform().parent() != &level.transform())
            report(&o, "a Cucdatdichuyencungnhanvat must be a direct child of the level (its heights are world heights)");
    });
}

bool follows(const eng::GameObject& o) { return o.getComponent<Cucdatdichuyencungnhanvat>() != nullptr; }

const bool registered = level_check::addRule("Cucdatdichuyencungnhanvat", &checkOverhead) &&
                        level_check::addUnmodelled("Cucdatdichuyencungnhanvat", &follows);

}  // namespace
