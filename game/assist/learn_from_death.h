#pragma once
// Watches every attempt at a level and turns the player's deaths into help:
// the death marks of the level's last 20 deaths, the ghost of the previous
// attempt, the graded hints for a place where the player keeps dying, and the
// point to resume from if the app is killed. It only watches and draws: the
// level, the player and every outcome go on exactly as without it.
//
// An attempt begins when a new player takes over Control.CurrentPlayer, and ends
// when the attempt stops being live (a death, or a win with its win panel) or
// its player goes (a replay, a revive, the way home).
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "game/assist/attempt_track.h"

class Map;
class PlayerControl;

class LearnFromDeath : public eng::Component {
    TRAPLINE_COMPONENT(LearnFromDeath)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<LearnFromDeath> _instance;

    /// One death mark (a sprite), placed where a death was.
    std::shared_ptr<eng::Prefab> DeathMark;
    /// The ghost of the previous attempt, and the winning run's of the second hint.
    eng::Color GhostColor{1, 1, 1, 0.35f};
    eng::Color WinningGhostColor{0.91f, 0.64f, 0.24f, 0.6f};
    /// The first hint's frame around the trap, and how long it shows (seconds).
    eng::Color OutlineColor{0.85f, 0.28f, 0.23f, 1};
    float OutlineSeconds = 2.5f;

    /// Deaths in a row near one place for each hint.
    static constexpr int kOutlineAfter = 3;
    static constexpr int kWinningGhostAfter = 6;

    /// The attempt being played (or the last one, once it ended), as recorded so far.
    const AttemptTrack* currentTrack() const { return track_.get(); }
    /// The last finished attempt of `level` in this run, the one its ghost replays.
    std::shared_ptr<const AttemptTrack> lastAttempt(int level) const;
    /// Writes each winning attempt to `path` and ends the run there (empty: off).
    static void recordWinsTo(std::string path);
    /// Called when the run ends: a run asked to record that never won writes an empty run.
    static void finishRecording();

    /// The sample a frame records: the player's feet in `level`'s coordinates at attempt time `t`.
    static TrackSample sampleOf(const PlayerControl& player, const Map* level, float t);
    /// Stores `point` (a safe point or the spawn point) as the place to resume from.
    void saveResumePoint(eng::GameObject& point);

    void onCreate() override;
    void lateUpdate() override;

private:
    enum class End { Died, Won, Left };
    void begin(PlayerControl& player);
    void end(End how);
    void record();
    void showMarks();
    void showLastAttempt();
    void showHints();
    void keepResumePoint(bool always);
    eng::Vec2 levelPlace(eng::Vec3 world) const;
    eng::Transform* visuals();

    eng::Ref<PlayerControl> player_;
    eng::Ref<Map> map_;
    eng::Ref<eng::GameObject> spawn_;
    eng::Ref<eng::GameObject> visuals_;
    eng::Ref<eng::GameObject> resumeAt_;
    int level_ = 0;
    bool live_ = false;
    bool hintsPending_ = false;
    int framesLive_ = 0;
    float startTime_ = 0;
    std::shared_ptr<AttemptTrack> track_;
    std::map<int, std::shared_ptr<const AttemptTrack>> lastAttempts_;
    std::map<int, std::shared_ptr<const AttemptTrack>> winningRuns_;
};
