#pragma once
// Plays plans on one level, in this process: the real game scene, headless,
// with the level replayed (the Q key's Replay) before every attempt, so each
// attempt plays exactly as the level's input script would after --level. At
// each decision it reads how far the player got, the way a player would judge
// it: toward the goal, coins taken, boss health, seconds of a do-not-jump
// countdown survived without a jump.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/solver/plan.h"

namespace app {
class HeadlessGame;
}

namespace solver {

struct LevelSetup {
    int level = 1;
    /// A level file to play in the level's place (a level still being made, a test's).
    std::filesystem::path levelFile;
    /// Frames each decision lasts.
    int every = 6;
    /// An attempt that has not ended after this many level frames has timed out.
    int64_t maxFrames = 90 * 60;
    uint64_t seed = 1;
};

/// The state after a decision, as the archive keys and scores it.
struct Probe {
    int decisions = 0;  ///< decisions the state follows
    uint64_t cell = 0;  ///< where it stands: place, coins left, boss health, countdown second
    float score = 0;    ///< how far along: higher is better
};

/// How an attempt ended: won, died, ran out of its decisions (it may go on from
/// there), or ran past the level's time limit.
enum class End : uint8_t { Won, Died, Stopped, TimedOut };

struct Attempt {
    End end = End::Stopped;
    /// The decisions played, the last one the one during which it ended.
    Plan plan;
    /// One per decision played after the given prefix (the prefix's own are known).
    std::vector<Probe> probes;
    int64_t levelFrames = 0;
    /// Where a death happened and the nearest deadly piece ("" when none is near).
    float x = 0, y = 0;
    std::string killer;
};

/// How the random part of an attempt chooses.
struct Explore {
    int decisions = 40;  ///< decisions after the prefix
    float keepMove = 0.8f;
    float jump = 0.12f;
    float down = 0.03f;
    float downOnPipe = 0.35f;  ///< while the down button shows (a pipe, the finish)
};

class LevelRunner {
public:
    /// Builds the game scene and puts the level in place (throws on a bad level).
    explicit LevelRunner(const LevelSetup& setup);
    ~LevelRunner();

    /// Replays the level, plays `prefix`, then up to `explore.decisions`
    /// random decisions drawn from `seed`, until a win, a death or the time limit.
    Attempt run(const Plan& prefix, const Explore& explore, uint64_t seed);

    /// The level's win rule (the Map's Type at the start).
    int rule() const { return rule_; }

private:
    struct Goals;
    void replay();
    void queueDecision(Decision d, Decision previous);
    Probe probe(int decisions);
    bool dead() const;
    void noteDeath(Attempt& a) const;

    LevelSetup setup_;
    std::unique_ptr<app::HeadlessGame> game_;
    std::unique_ptr<Goals> goals_;
    int rule_ = 3;
    int coins0_ = 0, boss0_ = 0, countdown0_ = 0;
    int64_t frame_ = 0;  // level frame about to be played
    float floorY_ = -1e9f;
};

}  // namespace solver
