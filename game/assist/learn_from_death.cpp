/*
 * Follows one attempt at a time as a small state machine run from `lateUpdate`. Each pass first
 * closes an attempt that is over, then opens one for a new player, then records a sample, shows
 * due hints and updates the resume point. `player_` says whose attempt it is and `live_` whether
 * it still runs; after a death or win the player stays set while `live_` is false, which stops the
 * same player from starting a second attempt. Deaths go to the stored record at the end of an
 * attempt and are read back when the next one begins. Everything drawn hangs under one visuals
 * object, so it can be removed together.
 */
#include "game/assist/learn_from_death.h"

#include <fstream>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/assist/death_record.h"
#include "game/assist/ghost_runner.h"
#include "game/assist/resume_point.h"
#include "game/assist/trap_outline.h"
#include "game/assist/winning_runs.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/gameplay_control.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/core/spawn_player.h"
#include "game/enemies/enemy.h"
#include "game/progress/assist_pref.h"
#include "game/services/velko_bridge.h"

eng::Ref<LearnFromDeath> LearnFromDeath::_instance;

TRAPLINE_REGISTER(LearnFromDeath) {
    t.field("DeathMark", &LearnFromDeath::DeathMark);
    t.field("GhostColor", &LearnFromDeath::GhostColor);
    t.field("WinningGhostColor", &LearnFromDeath::WinningGhostColor);
    t.field("OutlineColor", &LearnFromDeath::OutlineColor);
    t.field("OutlineSeconds", &LearnFromDeath::OutlineSeconds);
}

namespace {

// A mark stands over the feet of the death it shows.
constexpr float kMarkLift = 0.3f;
// A strong mark is drawn bigger, up to this much.
constexpr float kMarkGrowth = 0.5f;

std::string recordPath;
// Set once a recording has been attempted, so that the shutdown hook does not replace a winning
// run with an empty one.
bool recorded = false;

bool on(AssistOption o) { return AssistPref::isOn(o); }

// Matches part of the animation name, so variants such as "Jump2" count as Jump; any other name,
// or no skeleton, gives Idle.
GhostPose poseOf(const eng::SkeletonAnimation* a) {
    if (!a) return GhostPose::Idle;
    const std::string& name = a->current(0);
    if (name.find("Run") != std::string::npos) return GhostPose::Run;
    if (name.find("Jump") != std::string::npos) return GhostPose::Jump;
    return GhostPose::Idle;
}

bool won() {
    GameUI* ui = GameUI::_instance.get();
    return ui && ui->PanelWin && ui->PanelWin->activeSelf();
}

// The fade of a level change or a revive still covers the screen.
bool covered(const GameplayControl& g) {
    const eng::TweenAlpha* fade = g.FlashScene.get();
    return fade && fade->gameObject().activeSelf();
}

std::optional<float> superBossX(eng::World& world) {
    for (Enemy* e : world.findAll<Enemy>())
        if (e->Types == EnemyType::SuperBoss) return e->transform().position().x;
    return std::nullopt;
}

void writeRecording(const AttemptTrack& track, int level) {
    std::ofstream out(recordPath, std::ios::binary | std::ios::trunc);
    out << track.toText(level);
    if (!out) eng::log::error("--record-ghost: cannot write " + recordPath);
    else eng::log::info("Recorded the winning run of level " + std::to_string(level) + " (" +
                        std::to_string(track.size()) + " frames) to " + recordPath);
    // Set even when the write failed, so the shutdown hook does not try the same path again.
    recorded = true;
}

// Initialising this constant registers the option and both hooks during static initialisation,
// without a call from elsewhere.
const bool kBooted = [] {
    eng::boot::addOption("record-ghost",
                         "FILE  write the level's winning attempt (the player's place on every frame) to FILE and end "
                         "the run at the win");
    eng::boot::addHook(80, "record ghost", [](eng::World&, const eng::BootOptions& options) {
        auto it = options.extra.find("record-ghost");
        // Without the option the path is empty, and that is what switches recording off.
        LearnFromDeath::recordWinsTo(it == options.extra.end() ? std::string() : it->second);
    });
    eng::boot::addShutdownHook(20, "record ghost",
                               [](eng::World&, const eng::BootOptions&) { LearnFromDeath::finishRecording(); });
    return true;
}();

}  // namespace

void LearnFromDeath::recordWinsTo(std::string path) {
    recordPath = std::move(path);
    recorded = false;
}

void LearnFromDeath::finishRecording() {
    if (recordPath.empty() || recorded) return;
    eng::log::warning("--record-ghost: the run ended without a win; " + recordPath + " holds no run");
    // Being static, this has no attempt's level to name, so the empty run is written under level
    // 1.
    writeRecording(AttemptTrack(), 1);
}

void LearnFromDeath::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}

std::shared_ptr<const AttemptTrack> LearnFromDeath::lastAttempt(int level) const {
    auto it = lastAttempts_.find(level);
    return it == lastAttempts_.end() ? nullptr : it->second;
}

// Without a map the world position is returned as it is.
eng::Vec2 LearnFromDeath::levelPlace(eng::Vec3 world) const {
    const Map* map = map_.get();
    const eng::Vec3 p = map ? map->transform().inverseTransformPoint(world) : world;
    return {p.x, p.y};
}

eng::Transform* LearnFromDeath::visuals() {
    // Made on first use, so an attempt with no aids to draw creates no object.
    if (!visuals_) visuals_ = world().createObject("Visuals", &transform());
    return &visuals_->transform();
}

void LearnFromDeath::lateUpdate() {
    GameplayControl* g = GameplayControl::_instance.get();
    PlayerControl* current = Control::CurrentPlayer.get();
    // `live_` is tested as well, so a running attempt whose player reference already reads null is
    // still closed.
    if (player_ || live_) {
        PlayerControl* p = player_.get();
        if (!p || p->destroying() || (current && current != p)) {
            end(End::Left);
        } else if (live_ && g && !g->_isStart) {
            // The attempt has stopped but its player is still there; only the win panel tells a
            // win from a death.
            end(won() ? End::Won : End::Died);
        }
    }
    // Runs after the closing step, so when one player replaces another the old track is already
    // filed and the new attempt can show it as its ghost in the same pass.
    if (!player_ && current && !current->destroying() && g && g->CurrentMap) begin(*current);
    if (!live_) return;
    // `begin` resets this to 0 and the same pass makes it 1, so hints can appear from the third
    // pass on.
    ++framesLive_;
    record();
    // After the cover lifts, and once the fresh level has had its first physics steps.
    if (hintsPending_ && g && !covered(*g) && framesLive_ > 2) showHints();
    keepResumePoint(false);
}

// The caller must have checked that GameplayControl and its CurrentMap exist. Map, level, start
// time and track are set first because the steps below read them.
void LearnFromDeath::begin(PlayerControl& player) {
    GameplayControl& g = *GameplayControl::_instance;
    player_ = &player;
    map_ = g.CurrentMap;
    level_ = g.CurrentIDLevel;
    live_ = true;
    framesLive_ = 0;
    startTime_ = time().time();
    track_ = std::make_shared<AttemptTrack>();
    // One minute at 60 frames a second; a longer attempt just makes the vector grow.
    track_->reserve(3600);
    if (visuals_) world().destroy(visuals_.get());
    // Cleared at once so that `visuals` makes a new parent rather than hanging this attempt's
    // marks and ghost on the one being destroyed.
    visuals_ = nullptr;
    resumeAt_ = nullptr;
    SpawnPlayer* spawn = world().findFirst<SpawnPlayer>();
    spawn_ = spawn ? &spawn->gameObject() : nullptr;
    if (on(AssistOption::DeathMarks)) showMarks();
    if (on(AssistOption::Ghost)) showLastAttempt();
    hintsPending_ = on(AssistOption::Hints) && DeathRecord::streak(level_).count >= kOutlineAfter;
    record();
    // Forced, so the starting point is stored even before the player has reached another one.
    keepResumePoint(true);
}

// Can run twice for one attempt: first as Died or Won, then as Left when the player goes. The
// steps guarded by `live_` happen only in the first call; the second just drops the player and the
// visuals.
void LearnFromDeath::end(End how) {
    PlayerControl* p = player_.get();
    // The pointer is shared, not the samples copied; `begin` allocates a new track, so the filed
    // one no longer changes. An empty track leaves the earlier attempt in place.
    if (live_ && track_ && !track_->empty()) lastAttempts_[level_] = track_;
    if (live_ && how == End::Died && p) {
        const eng::Vec3 feet = p->transform().position();
        const eng::Vec2 place = levelPlace(feet);
        if (on(AssistOption::DeathMarks)) DeathRecord::addMark(level_, place);
        if (on(AssistOption::Hints)) {
            std::string killer;
            // The killer is looked for in world coordinates, while the stored place is in the
            // level's. If none is found the path stays empty, and `addDeath` then keeps the killer
            // already known for a continuing run.
            if (eng::GameObject* k = TrapFinder::killerAt(world(), {feet.x, feet.y}, p->gameObject()); k && map_)
                killer = TrapFinder::pathBelow(*k, map_->transform());
            DeathRecord::addDeath(level_, place, killer);
        }
    }
    if (live_ && how == End::Won) {
        if (DeathRecord::streak(level_).count > 0) DeathRecord::clearStreak(level_);
        if (!recordPath.empty() && track_) {
            writeRecording(*track_, level_);
            world().requestQuit();
        }
    }
    // The attempt is over whichever way: nothing is left to resume.
    if (live_) ResumePoint::clear();
    live_ = false;
    hintsPending_ = false;
    if (how == End::Left) {
        player_ = nullptr;
        if (visuals_) world().destroy(visuals_.get());
        visuals_ = nullptr;
    }
}

TrackSample LearnFromDeath::sampleOf(const PlayerControl& player, const Map* level, float t) {
    const eng::Vec3 feet = player.transform().position();
    const eng::Vec3 at = level ? level->transform().inverseTransformPoint(feet) : feet;
    const eng::SkeletonAnimation* a = player.anim.get();
    TrackSample s;
    s.t = t;
    s.x = at.x;
    s.y = at.y;
    // Without a skeleton the player counts as facing right.
    s.facing = a && a->skeletonScaleX < 0 ? -1 : 1;
    s.gravity = player.CurrentGravityScale < 0 ? -1 : 1;
    s.pose = poseOf(a);
    return s;
}

void LearnFromDeath::record() {
    PlayerControl* p = player_.get();
    if (!p || !track_) return;
    const float t = time().time() - startTime_;
    // This also keeps the times strictly rising, as the track's search by time needs.
    if (!track_->empty() && t <= track_->back().t) return;  // a frozen frame adds nothing
    track_->add(sampleOf(*p, map_.get(), t));
}

void LearnFromDeath::showMarks() {
    Map* map = map_.get();
    if (!map || !DeathMark) return;
    const std::vector<eng::Vec2> marks = DeathRecord::marks(level_);
    const std::vector<float> strength = DeathRecord::strengths(marks);
    for (size_t i = 0; i < marks.size(); ++i) {
        // The lift is added before the transform, so it follows the level's own scale and
        // rotation.
        const eng::Vec3 at = map->transform().transformPoint({marks[i].x, marks[i].y + kMarkLift, 0});
        eng::GameObject* mark = world().instantiate(*DeathMark, at, 0, visuals());
        // A lone mark of strength 0.3 is drawn 1.15 times its prefab size, one at full strength
        // 1.5 times; the alpha below is scaled by the same strength.
        const float s = 1 + kMarkGrowth * strength[i];
        const eng::Vec3 scale = mark->transform().localScale();
        mark->transform().setLocalScale({scale.x * s, scale.y * s, scale.z});
        if (auto* r = mark->getComponent<eng::SpriteRenderer>()) r->color.a *= strength[i];
    }
}

void LearnFromDeath::showLastAttempt() {
    PlayerControl* p = player_.get();
    auto last = lastAttempt(level_);
    if (!p || !p->anim || !last || !map_) return;
    GhostRunner::spawn(world(), visuals(), *p->anim, p->transform().localScale(), GhostColor, last, 0, last->size(),
                       map_->transform());
}

void LearnFromDeath::showHints() {
    // Cleared before the checks, so the hints get one try per attempt even if something is
    // missing.
    hintsPending_ = false;
    PlayerControl* p = player_.get();
    Map* map = map_.get();
    if (!p || !map) return;
    const DeathRecord::Streak streak = DeathRecord::streak(level_);
    if (streak.count < kOutlineAfter) return;
    const eng::Vec3 place = map->transform().transformPoint({streak.place.x, streak.place.y, 0});
    if (eng::GameObject* trap = TrapFinder::find(world(), map->transform(), streak.killer, {place.x, place.y})) {
        eng::Vec2 lo, hi;
        TrapFinder::boundsOf(*trap, lo, hi);
        TrapOutline::spawn(world(), visuals(), lo, hi, OutlineColor, OutlineSeconds);
    } else {
        // With no trap found, a frame one unit square stands on the place: for (4, 2) it runs from
        // (3.5, 2) to (4.5, 3).
        TrapOutline::spawn(world(), visuals(), {place.x - 0.5f, place.y}, {place.x + 0.5f, place.y + 1}, OutlineColor,
                           OutlineSeconds);
    }
    if (streak.count >= kWinningGhostAfter && p->anim) {
        auto it = winningRuns_.find(level_);
        // A null result is cached too, so a level without a winning run is not loaded again at
        // every hint.
        if (it == winningRuns_.end()) it = winningRuns_.emplace(level_, WinningRuns::load(level_)).first;
        if (const auto& run = it->second) {
            const size_t to = WinningRuns::cutPast(*run, streak.place);
            const eng::Vec2 here = levelPlace(p->transform().position());
            // Searching only the first `to` samples keeps the start inside the stretch, and the
            // ghost sets out from the part of the run nearest the player.
            const size_t from = run->nearest(here.x, here.y, to);
            GhostRunner::spawn(world(), visuals(), *p->anim, p->transform().localScale(), WinningGhostColor, run, from,
                               to, map->transform());
        }
    }
    if (VelkoBridge* bridge = VelkoBridge::instance.get())
        bridge->LogEvent("Hint_" + GameplayControl::MordifyNumber(level_));
}

void LearnFromDeath::keepResumePoint(bool always) {
    if (!on(AssistOption::Resume)) return;
    PlayerControl* p = player_.get();
    Map* map = map_.get();
    if (!p || !map) return;
    // The point a revive would use for a death here, as the player's Lose asks for it.
    const float x = levelPlace(p->transform().position()).x;
    eng::GameObject* point = map->revivePointFor(x, spawn_.get(), resumeAt_.get());
    // Called on every live frame, so the store is written only when the point changes or the
    // caller forces it.
    if (point && (always || point != resumeAt_.get())) saveResumePoint(*point);
}

void LearnFromDeath::saveResumePoint(eng::GameObject& point) {
    // Remembered before the store is tried, so a failed write is not repeated on each frame.
    resumeAt_ = &point;
    ResumePoint r{level_, point.transform().localPosition(), superBossX(world())};
    if (r.store()) eng::log::info("Resume point: level " + std::to_string(level_) + " at " + point.name);
}
