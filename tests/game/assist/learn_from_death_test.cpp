// Learning from deaths in the real game scene: the death marks a level keeps,
// the ghost of the previous attempt, the graded hints for a place where the
// player keeps dying, and each aid's switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/assist/death_record.h"
#include "game/assist/ghost_runner.h"
#include "game/assist/learn_from_death.h"
#include "game/assist/trap_outline.h"
#include "game/assist/winning_runs.h"
#include "game/core/map.h"
#include "game/progress/assist_pref.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const std::string kVisuals = "LearnFromDeath/Visuals";
// Level 1's first spikes: one merged piece over columns 10 and 11 of the floor.
const std::string kSpikes = "Spikes_10_3";
constexpr float kOverSpikes = 2.0f;

// Drops the live player onto level 1's first spikes (or at `x`): it dies there.
void dieAt(GameScene& s, float x = kOverSpikes, float y = -1.0f) {
    s.player()->transform().setPosition({x, y, 0});
    for (int i = 0; i < 120 && s.play()._isStart; ++i) s.frames(1);
    ASSERT_FALSE(s.play()._isStart) << "the player did not die at " << x;
    s.seconds(1.1);  // the lose panel
}

// The lose panel's replay button, pressed as a player does (in the frame's update,
// so the old level is gone before the next physics step).
void replay(GameScene& s) {
    s.tap("Canvas/PanelLose/Dialog/Buttons/BtnReplay");
    s.frames(2);
}

template <class T>
std::vector<T*> under(GameScene& s, const std::string& path) {
    std::vector<T*> out;
    if (eng::GameObject* o = s.world.findByPath(path)) o->getComponentsInChildren(out);
    return out;
}

std::vector<GhostRunner*> ghosts(GameScene& s) { return under<GhostRunner>(s, kVisuals); }

eng::Vec2 levelPlace(GameScene& s, eng::Vec3 world) {
    const eng::Vec3 p = s.play().CurrentMap->transform().inverseTransformPoint(world);
    return {p.x, p.y};
}

}  // namespace

TEST(DeathMarks, TheLastTwentyDeathsOfALevelSurviveARestartAndCrowdedOnesDrawStronger) {
    UIDataDir folder;
    {
        GameScene s;
        ASSERT_TRUE(s.store.open(folder.path()));
        // Eighteen old deaths spread along the floor, then two in play on the spikes.
        for (int i = 0; i < 18; ++i) DeathRecord::addMark(1, {-6.0f + 0.3f * static_cast<float>(i) * 5, -2.5f});
        s.enterLevel(1);
        EXPECT_EQ(under<eng::SpriteRenderer>(s, kVisuals).size(), 18u);
        dieAt(s);
        replay(s);
        dieAt(s, kOverSpikes + 0.2f);
        replay(s);
        EXPECT_EQ(DeathRecord::marks(1).size(), 20u);
        dieAt(s, kOverSpikes + 0.4f);
        const auto marks = DeathRecord::marks(1);
        ASSERT_EQ(marks.size(), 20u) << "capped";
        EXPECT_NEAR(marks.front().x, -6.0f + 1.5f, 1e-4) << "the oldest went first";
        EXPECT_NEAR(marks.back().x, kOverSpikes + 0.4f, 0.1f);
        EXPECT_EQ(DeathRecord::marks(2).size(), 0u) << "marks are per level";
    }
    GameScene s;
    ASSERT_TRUE(s.store.open(folder.path()));
    s.enterLevel(1);
    auto drawn = under<eng::SpriteRenderer>(s, kVisuals);
    ASSERT_EQ(drawn.size(), 20u);
    const auto marks = DeathRecord::marks(1);
    for (size_t i = 0; i < marks.size(); ++i) {
        const eng::Vec3 p = drawn[i]->transform().position();
        EXPECT_NEAR(p.x, marks[i].x, 1e-3);
        EXPECT_GT(p.y, marks[i].y) << "drawn over the feet";
    }
    // The three on the spikes lie together; the first old one is alone.
    EXPECT_GT(drawn.back()->color.a, drawn.front()->color.a + 0.2f);
    EXPECT_GT(drawn.back()->transform().localScale().x, drawn.front()->transform().localScale().x);
}

TEST(DeathMarks, SwitchedOffNoneAreKeptOrDrawn) {
    GameScene s;
    DeathRecord::addMark(1, {0, -2.5f});
    AssistPref::set(AssistOption::DeathMarks, false);
    s.enterLevel(1);
    EXPECT_TRUE(under<eng::SpriteRenderer>(s, kVisuals).empty());
    dieAt(s);
    EXPECT_EQ(DeathRecord::marks(1).size(), 1u);
}

TEST(Ghost, TheNextAttemptsGhostStandsWhereThePlayerStoodFrameByFrame) {
    GameScene s;
    s.enterLevel(1);
    ASSERT_TRUE(ghosts(s).empty()) << "no attempt before the first";
    // The first attempt: run right, jump, turn back a little, then die on the spikes.
    struct Seen {
        eng::Vec2 at;
        float facing;
    };
    std::vector<Seen> seen;
    auto play = [&](eng::Key key, int frames) {
        s.input->queueKey(key, true);
        for (int i = 0; i < frames; ++i) {
            s.frames(1);
            seen.push_back({levelPlace(s, s.player()->transform().position()), s.player()->anim->skeletonScaleX});
        }
        s.input->queueKey(key, false);
    };
    play(eng::Key::Right, 40);
    play(eng::Key::Up, 10);
    play(eng::Key::Left, 15);
    const AttemptTrack& first = *LearnFromDeath::_instance->currentTrack();
    // One sample a frame, where the player was (the first ones are the level's start).
    ASSERT_GE(first.size(), seen.size());
    const size_t offset = first.size() - seen.size();
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(first[offset + i].x, seen[i].at.x, 1e-4) << i;
        EXPECT_NEAR(first[offset + i].y, seen[i].at.y, 1e-4) << i;
        EXPECT_EQ(first[offset + i].facing, seen[i].facing < 0 ? -1 : 1) << i;
    }
    dieAt(s);
    const AttemptTrack recorded = *LearnFromDeath::_instance->currentTrack();
    replay(s);

    auto g = ghosts(s);
    ASSERT_EQ(g.size(), 1u);
    // The ghost replays the recorded attempt on the attempt's own clock; the player stands still meanwhile.
    const float start = s.world.time().time() - (*LearnFromDeath::_instance->currentTrack()).back().t;
    size_t cursor = 0;
    for (int i = 0; i < 90; ++i) {
        s.frames(1);
        const TrackSample want = recorded.at(s.world.time().time() - start, cursor);
        EXPECT_NEAR(g[0]->shownAt().x, want.x, 1e-3) << "frame " << i;
        EXPECT_NEAR(g[0]->shownAt().y, want.y, 1e-3) << "frame " << i;
        EXPECT_EQ(g[0]->getComponent<eng::SkeletonAnimation>()->skeletonScaleX, want.facing);
    }
    EXPECT_EQ(g[0]->getComponent<eng::Body>(), nullptr);
    EXPECT_EQ(g[0]->getComponent<eng::Collider>(), nullptr) << "nothing in the level meets a ghost";
    s.seconds(recorded.back().t);
    EXPECT_TRUE(g[0]->finished()) << "it fades where the attempt ended";
    EXPECT_NEAR(g[0]->shownAt().x, recorded.back().x, 1e-3);
}

TEST(Ghost, SwitchedOffThereIsNone) {
    GameScene s;
    AssistPref::set(AssistOption::Ghost, false);
    s.enterLevel(1);
    dieAt(s);
    replay(s);
    EXPECT_TRUE(ghosts(s).empty());
}

struct HintCase {
    int deaths;
    bool outline;
    bool winningGhost;
};

class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, DeathsInARowAtOnePlaceOutlineTheTrapThenShowTheWayPastIt) {
    const HintCase c = GetParam();
    GameScene s;
    s.enterLevel(1);
    for (int i = 0; i < c.deaths; ++i) {
        // Each death a little off the last: still the same place.
        dieAt(s, kOverSpikes + 0.25f * static_cast<float>(i % 3));
        replay(s);
    }
    s.frames(2);
    const DeathRecord::Streak streak = DeathRecord::streak(1);
    EXPECT_EQ(streak.count, c.deaths);
    EXPECT_EQ(streak.killer, kSpikes) << "what killed is remembered";

    auto lines = under<eng::LineRenderer>(s, kVisuals);
    EXPECT_EQ(lines.size(), c.outline ? 4u : 0u);
    if (c.outline && lines.size() == 4) {
        // The frame goes round the spikes' box.
        const eng::Bounds spikes = s.play().CurrentMap->transform().find(kSpikes)->gameObject()
                                       .getComponent<eng::Collider>()->bounds();
        float lo = INFINITY, hi = -INFINITY;
        for (auto* l : lines) {
            lo = std::min({lo, l->start.x, l->end.x});
            hi = std::max({hi, l->start.x, l->end.x});
        }
        EXPECT_LT(lo, spikes.min.x);
        EXPECT_GT(hi, spikes.max.x);
        EXPECT_LT(hi - lo, spikes.max.x - spikes.min.x + 0.5f);
    }

    auto g = ghosts(s);
    // The last attempt's ghost is always there; the winning run's comes with the second hint.
    ASSERT_EQ(g.size(), c.winningGhost ? 2u : 1u);
    if (c.winningGhost) {
        GhostRunner* way = g[1];
        float furthest = -INFINITY;
        for (int i = 0; i < 60 * 8 && !way->finished(); ++i) {
            s.frames(1);
            furthest = std::max(furthest, way->shownAt().x);
        }
        EXPECT_TRUE(way->finished());
        EXPECT_GT(furthest, streak.place.x + 1.5f) << "it shows the way past the spikes";
        EXPECT_LT(furthest, streak.place.x + 4.0f) << "and no further";
    }
    s.seconds(3);
    EXPECT_TRUE(under<eng::LineRenderer>(s, kVisuals).empty()) << "the outline shows only for a moment";
    const std::string events = s.events();
    size_t hints = 0;
    for (size_t at = events.find("Hint_001"); at != std::string::npos; at = events.find("Hint_001", at + 1)) ++hints;
    EXPECT_EQ(hints, static_cast<size_t>(std::max(0, c.deaths - 2))) << "one a shown hint";
}

INSTANTIATE_TEST_SUITE_P(Deaths, Hints,
                         ::testing::Values(HintCase{2, false, false}, HintCase{3, true, false},
                                           HintCase{6, true, true}),
                         [](const auto& info) { return std::to_string(info.param.deaths) + "Deaths"; });

TEST(Hints, ADeathElsewhereOrAWinStartsTheCountAgain) {
    GameScene s;
    s.enterLevel(1);
    for (int i = 0; i < 2; ++i) {
        dieAt(s);
        replay(s);
    }
    EXPECT_EQ(DeathRecord::streak(1).count, 2);
    dieAt(s, 16.5f);  // the spikes at the bottom of the pit
    EXPECT_EQ(DeathRecord::streak(1).count, 1);
    EXPECT_NEAR(DeathRecord::streak(1).place.x, 16.5f, 0.2f);
    replay(s);
    s.player()->Win();
    s.frames(2);
    EXPECT_EQ(DeathRecord::streak(1).count, 0);
    EXPECT_FALSE(s.store.hasKey("Assist_Streak_1"));
}

TEST(Hints, SwitchedOffNoDeathIsCountedAndNothingShows) {
    GameScene s;
    AssistPref::set(AssistOption::Hints, false);
    s.enterLevel(1);
    for (int i = 0; i < 3; ++i) {
        dieAt(s);
        replay(s);
    }
    s.frames(2);
    EXPECT_EQ(DeathRecord::streak(1).count, 0);
    EXPECT_TRUE(under<eng::LineRenderer>(s, kVisuals).empty());
    EXPECT_EQ(s.events().find("Hint_"), std::string::npos);
}
