// Tracks: set versus queue, delays, events in order, completion, time scale.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_util.h"

using test::Lines;

namespace {

struct Tracks : ::testing::Test {
    test::AnimWorld w;
    eng::SkeletonAnimation* anim = w.make(test::tinySkeleton());
};

}  // namespace

TEST_F(Tracks, EventsFireInOrderAndANonLoopingEntryCompletesOnce) {
    anim->setAnimation(0, "A", false);
    w.frames(1);
    EXPECT_EQ(w.take(), (Lines{"a0"}));  // a key at 0 fires on the first update
    w.frames(1);
    EXPECT_EQ(w.take(), (Lines{"a1"}));
    w.frames(5);
    EXPECT_TRUE(w.take().empty());
    w.frames(1);  // 1.0 s: the end
    EXPECT_EQ(w.take(), (Lines{"a_end", "done:A"}));
    w.frames(8);
    EXPECT_TRUE(w.take().empty());
    EXPECT_EQ(anim->current(0), "A");  // a finished entry stays current, holding its last pose
    EXPECT_TRUE(anim->isComplete(0));
}

TEST_F(Tracks, LoopingEntryCompletesAtEveryBoundaryAndReplaysKeysAtZero) {
    anim->setAnimation(0, "Loop", true);
    w.frames(6);  // 0.75 s of a 0.5 s loop
    EXPECT_EQ(w.take(), (Lines{"l0", "l1", "done:Loop", "l0", "l1"}));
    EXPECT_FALSE(anim->isComplete(0));
}

TEST_F(Tracks, QueuedEntryStartsWhereItsDelaySays) {
    struct Case {
        float delay;
        int framesBefore;  // frames during which "A" is still current
        Lines journal;     // everything up to and including the switch frame
    };
    const Case cases[] = {
        // Above 0: counted on A's own time from its start.
        {0.25f, 1, {"a0", "a1", "b0"}},
        // 0: at A's end, after A's last event and its completion.
        {0.0f, 7, {"a0", "a1", "a_end", "done:A", "b0"}},
        // Below 0: that much before A's end.
        {-0.5f, 3, {"a0", "a1", "b0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        auto* a = w.make(test::tinySkeleton(), "queue");
        w.take();
        a->setAnimation(0, "A", false);
        a->addAnimation(0, "B", false, c.delay);
        w.frames(c.framesBefore);
        EXPECT_EQ(a->current(0), "A");
        w.frames(1);
        EXPECT_EQ(a->current(0), "B");
        EXPECT_EQ(w.take(), c.journal);
        EXPECT_EQ(a->trackTime(0), 0.0);  // the switch fell exactly on a frame: no time carried over
        a->clearTracks();
        w.world.destroy(&a->gameObject());
    }
}

TEST_F(Tracks, QueueAfterALoopWaitsForTheLoopInProgressAndAnEmptyTrackStartsAtOnce) {
    anim->addAnimation(0, "Loop", true, 3.0f);  // empty track: at once, delay ignored
    EXPECT_EQ(anim->current(0), "Loop");
    w.frames(3);  // 0.375 s into the first loop
    anim->addAnimation(0, "B", false, 0);
    w.frames(1);
    EXPECT_EQ(anim->current(0), "B");  // at 0.5 s, the end of the loop in progress
    EXPECT_EQ(w.take(), (Lines{"l0", "l1", "done:Loop", "l0", "b0"}));
}

TEST_F(Tracks, SettingDropsWhatWasQueued) {
    anim->setAnimation(0, "A", false);
    anim->addAnimation(0, "B", false, 0.25f);
    w.frames(1);
    anim->setAnimation(0, "Loop", false);
    EXPECT_EQ(anim->state().queuedCount(0), 0u);
    w.frames(12);
    EXPECT_EQ(anim->current(0), "Loop");
    EXPECT_EQ(w.take(), (Lines{"a0", "l0", "l1", "done:Loop"}));  // B never played
}

TEST_F(Tracks, AHandlerReplacingTheAnimationStopsTheOldOneAtOnce) {
    // Like "End_jump" setting "Jump2": the new entry begins on the next update.
    anim->addEventHandler([](eng::SkeletonAnimation& s, const eng::AnimationEvent& e) {
        if (e.name == "a1") s.setAnimation(0, "B", false);
    });
    anim->setAnimation(0, "A", false);
    w.frames(2);
    EXPECT_EQ(w.take(), (Lines{"a0", "a1"}));
    EXPECT_EQ(anim->current(0), "B");
    w.frames(1);
    EXPECT_EQ(w.take(), (Lines{"b0"}));
    w.frames(8);
    EXPECT_EQ(w.take(), (Lines{"done:B"}));  // A's later keys never fire
}

TEST_F(Tracks, HandlersRemovedDuringACallAreSkippedAndTracksAreIndependent) {
    int calls = 0;
    int id = 0;
    id = anim->addEventHandler([&](eng::SkeletonAnimation& s, const eng::AnimationEvent&) {
        ++calls;
        s.removeHandler(id);
    });
    anim->setAnimation(0, "A", false);
    anim->setAnimation(1, "Loop", true);
    w.frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.take(), (Lines{"a0", "l0", "a1", "l1"}));  // track 0 before track 1 each update
    EXPECT_EQ(anim->current(1), "Loop");
}

TEST_F(Tracks, TimeScaleZeroHoldsTimeAndEvents) {
    w.world.time().setTimeScale(0);
    anim->setAnimation(0, "A", false);
    w.frames(10);
    EXPECT_EQ(w.take(), (Lines{"a0"}));  // only the key at 0, on the first update
    EXPECT_EQ(anim->trackTime(0), 0.0);
    w.world.time().setTimeScale(1);
    w.frames(2);
    EXPECT_EQ(w.take(), (Lines{"a1"}));
    anim->timeScale = 2;  // the skeleton's own speed multiplies game time
    w.frames(3);
    EXPECT_EQ(w.take(), (Lines{"a_end", "done:A"}));
}

TEST_F(Tracks, OnlyActiveEnabledSkeletonsAdvance) {
    anim->setAnimation(0, "Loop", true);
    w.frames(1);
    anim->setEnabled(false);
    w.frames(4);
    EXPECT_EQ(anim->trackTime(0), 0.125);
    anim->setEnabled(true);
    anim->gameObject().setActive(false);
    w.frames(4);
    EXPECT_EQ(anim->trackTime(0), 0.125);
    anim->gameObject().setActive(true);
    w.frames(1);
    EXPECT_EQ(anim->trackTime(0), 0.25);

    // Made before the system existed: it joins on the system's first frame.
    eng::VirtualClock clock;
    eng::World late(clock);
    auto* b = late.createObject("early")->addComponent<eng::SkeletonAnimation>();
    b->setSkeleton(test::tinySkeleton());
    b->setAnimation(0, "A", false);
    late.addSystem(std::make_unique<eng::AnimationSystem>(late));
    late.runFrame(0.125);
    EXPECT_EQ(b->trackTime(0), 0.125);
}

TEST_F(Tracks, ACopyKeepsWhatIsAuthoredButNoHandlersOrTracks) {
    anim->animation = "Loop";
    anim->skeletonScaleX = -1;
    anim->setAnimation(0, "A", false);
    w.frames(1);
    w.take();
    auto* copy = w.world.instantiate(anim->gameObject())->getComponent<eng::SkeletonAnimation>();
    EXPECT_EQ(copy->skeleton, anim->skeleton);
    EXPECT_EQ(copy->skeletonScaleX, -1);
    EXPECT_EQ(copy->current(0), "Loop");  // its own authored start, not the original's track
    w.frames(1);
    EXPECT_EQ(w.take(), (Lines{"a1"}));  // the copy's events reach no handler of the original
}

TEST_F(Tracks, UnknownNamesAreRefusedAndChangeNothing) {
    anim->setAnimation(0, "A", false);
    EXPECT_FALSE(anim->setAnimation(0, "Nope", true));
    EXPECT_FALSE(anim->addAnimation(0, "Nope", true, 0));
    EXPECT_EQ(anim->current(0), "A");
    EXPECT_EQ(anim->current(3), "");
}
