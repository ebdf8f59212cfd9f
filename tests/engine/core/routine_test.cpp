// Timed routines and delayed calls against the frame clock.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

// Writes each event with the frame it happened in, such as "f1@1", so the tests can compare exact
// frame numbers instead of times.
class Waiter : public eng::Component {
    TRAPLINE_COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    // Gives the frame of the first matching entry, or -1 if the event has not happened. The "@" is
    // part of the match, so "f1" cannot match "f10@3"; for "fire@130" the text after it is read as
    // 130.
    int64_t frameOf(const std::string& what) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].starts_with(what + "@")) return std::stoll(log[i].substr(what.size() + 1));
        return -1;
    }
    void mark(const std::string& what) { log.push_back(what + "@" + std::to_string(time().frameCount())); }

    // The mark before the first wait shows whether the body starts inside startRoutine or only in
    // a later frame.
    eng::Routine scaled(float s) {
        mark("begin");
        co_await eng::wait(s);
        mark("scaled");
    }
    eng::Routine real(float s) {
        co_await eng::waitReal(s);
        mark("real");
    }
    eng::Routine frames() {
        co_await eng::nextFrame();
        mark("f1");
        co_await eng::nextFrame();
        mark("f2");
    }
    eng::Routine step() {
        co_await eng::nextFixedStep();
        mark("step");
    }
    eng::Routine inner() {
        mark("inner-begin");
        co_await eng::nextFrame();
        mark("inner-end");
    }
    // Awaits another routine rather than a timer, so its own mark depends on inner running to its
    // end.
    eng::Routine outer() {
        co_await inner();
        mark("outer-after");
    }
    eng::Routine selfStop() {
        co_await eng::nextFrame();
        stopAllRoutines();
        mark("after-stop");  // runs to the next wait, then the routine is gone
        co_await eng::nextFrame();
        mark("never");
    }
    // Throws after a wait, so the error comes up while a frame runs and not in startRoutine.
    eng::Routine boom() {
        co_await eng::nextFrame();
        throw std::runtime_error("boom");
    }
    void Fire() { mark("fire"); }
    void FireOther() { mark("other"); }
};
// invoke() names its method by text, so both methods have to be registered.
TRAPLINE_REGISTER(Waiter) {
    t.method("Fire", &Waiter::Fire);
    t.method("FireOther", &Waiter::FireOther);
}

// Members are built in this order: the world refers to the clock, and w lives on an object of that
// world.
struct Fixture {
    eng::VirtualClock clock;
    eng::World world{clock};
    Waiter* w = world.createObject("w")->addComponent<Waiter>();
    // Moves the clock and the world by the same 1/60 s, so 60 frames are one second of either.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            world.runFrame(1.0 / 60);
        }
    }
};

}  // namespace

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    Fixture f;
    f.w->startRoutine(f.w->scaled(1.0f));
    EXPECT_EQ(f.w->frameOf("begin"), 0);
    // 59 frames make about 0.983 s, just short of the 1 s wait.
    f.frames(59);
    EXPECT_EQ(f.w->frameOf("scaled"), -1);
    f.frames(1);
    EXPECT_EQ(f.w->frameOf("scaled"), 60) << "1 s of 1/60 s frames";
}

TEST(Routine, TimeScaleZeroStopsScaledWaitsOnly) {
    Fixture f;
    f.w->startRoutine(f.w->scaled(0.5f));
    f.w->startRoutine(f.w->real(0.5f));
    f.w->startRoutine(f.w->frames());
    f.w->startRoutine(f.w->step());
    // Set after the four routines have started, so it also holds for waits already under way.
    f.world.time().setTimeScale(0);
    f.frames(120);
    EXPECT_EQ(f.w->frameOf("scaled"), -1);
    EXPECT_EQ(f.w->frameOf("step"), -1) << "no physics steps at scale 0";
    // 0.5 s at 60 frames a second is 30 frames, whatever the time scale.
    EXPECT_EQ(f.w->frameOf("real"), 30);
    EXPECT_EQ(f.w->frameOf("f1"), 1);
    EXPECT_EQ(f.w->frameOf("f2"), 2);
    f.world.time().setTimeScale(1);
    f.frames(30);
    // 120 frozen frames add nothing to the scaled wait; it needs 30 more at scale 1, which gives
    // 150.
    EXPECT_EQ(f.w->frameOf("scaled"), 150);
    EXPECT_GT(f.w->frameOf("step"), 120);
}

TEST(Routine, EndsWithItsObject) {
    for (bool destroy : {false, true}) {
        Fixture f;
        f.w->startRoutine(f.w->frames());
        if (destroy) {
            f.world.destroy(&f.w->gameObject());
            f.frames(3);  // would have resumed in frames 1 and 2 otherwise
            // Looks only at the world, because w went away with its object.
            EXPECT_EQ(f.world.routines().liveCount(), 0u);
        } else {
            f.w->gameObject().setActive(false);
            f.frames(3);
            EXPECT_TRUE(f.w->log.empty()) << "deactivation stops it";
            f.w->gameObject().setActive(true);
            f.frames(3);
            EXPECT_TRUE(f.w->log.empty()) << "and it does not come back";
        }
    }
}

TEST(Routine, DisabledComponentKeepsItsRoutines) {
    Fixture f;
    f.w->startRoutine(f.w->frames());
    // Disables the component but leaves its object active; only deactivating the object ends
    // routines.
    f.w->setEnabled(false);
    f.frames(2);
    EXPECT_EQ(f.w->frameOf("f2"), 2);
}

TEST(Routine, StartOnInactiveObjectRunsNothing) {
    Fixture f;
    f.w->gameObject().setActive(false);
    // An id of 0 means nothing was started, and the empty log shows that not even the code before
    // the first wait ran.
    EXPECT_EQ(f.w->startRoutine(f.w->scaled(0.1f)), 0u);
    EXPECT_TRUE(f.w->log.empty());
}

TEST(Routine, NestedRoutineRunsToItsEndFirst) {
    Fixture f;
    f.w->startRoutine(f.w->outer());
    EXPECT_EQ(f.w->frameOf("inner-begin"), 0);
    f.frames(1);
    EXPECT_EQ(f.w->frameOf("inner-end"), 1);
    EXPECT_EQ(f.w->frameOf("outer-after"), 1) << "the parent goes on in the frame its child ends";
}

TEST(Routine, StopOneAndStopFromInside) {
    Fixture f;
    auto id = f.w->startRoutine(f.w->frames());
    f.w->startRoutine(f.w->step());
    // Stopped before any frame has run, so neither f1 nor f2 is marked.
    f.w->stopRoutine(id);
    f.frames(5);
    EXPECT_EQ(f.w->frameOf("f1"), -1);
    EXPECT_GT(f.w->frameOf("step"), 0) << "the other routine goes on";

    Fixture g;
    g.w->startRoutine(g.w->selfStop());
    g.frames(4);
    EXPECT_EQ(g.w->frameOf("after-stop"), 1);
    EXPECT_EQ(g.w->frameOf("never"), -1);
    EXPECT_EQ(g.world.routines().liveCount(), 0u);
}

TEST(Routine, ErrorInARoutineIsNotSwallowed) {
    Fixture f;
    f.w->startRoutine(f.w->boom());
    // The error leaves through runFrame to the caller, and the failed routine is no longer counted
    // as live.
    EXPECT_THROW(f.frames(1), std::runtime_error);
    EXPECT_EQ(f.world.routines().liveCount(), 0u);
}

TEST(DelayedCall, ByNameInScaledTimeSurvivingDeactivation) {
    Fixture f;
    f.w->invoke("Fire", 0.5f);
    f.w->invoke("FireOther", 0.25f);
    // Unlike routines, delayed calls go on while their object is inactive.
    f.w->gameObject().setActive(false);
    // 0.25 s is 15 frames, so after 14 the call is still due.
    f.frames(14);
    EXPECT_EQ(f.w->frameOf("other"), -1);
    f.frames(1);
    EXPECT_EQ(f.w->frameOf("other"), 15);
    f.world.time().setTimeScale(0);
    f.frames(100);
    EXPECT_EQ(f.w->frameOf("fire"), -1) << "scaled time is frozen";
    f.world.time().setTimeScale(1);
    f.frames(15);
    // 0.5 s is 30 frames: 15 ran before the freeze and 15 after it, with 100 frozen between, so
    // 130.
    EXPECT_EQ(f.w->frameOf("fire"), 130);
}

TEST(DelayedCall, CancelByNameOrAll) {
    Fixture f;
    f.w->invoke("Fire", 0.1f);
    f.w->invoke("FireOther", 0.1f);
    EXPECT_TRUE(f.w->isInvoking("Fire"));
    f.w->cancelInvoke("Fire");
    EXPECT_FALSE(f.w->isInvoking("Fire"));
    // 0.1 s is 6 frames, so 10 are enough for a call that was not cancelled.
    f.frames(10);
    EXPECT_EQ(f.w->frameOf("fire"), -1);
    EXPECT_GT(f.w->frameOf("other"), 0);

    f.w->invoke("Fire", 0.1f);
    f.w->invoke("FireOther", 0.1f);
    f.w->cancelInvoke();
    f.frames(10);
    // Only fire can be checked here, since the log already holds an "other" entry from the first
    // half.
    EXPECT_EQ(f.w->frameOf("fire"), -1);
}

TEST(DelayedCall, TimedDestructionIsNotCancelledByDeactivation) {
    Fixture f;
    eng::Ref<eng::GameObject> o(&f.w->gameObject());
    f.world.destroy(o.get(), 0.5f);
    o->setActive(false);
    f.frames(29);
    // The Ref tests false once its object is destroyed. 0.5 s is 30 frames, so it still holds
    // after 29 and not after one more.
    EXPECT_TRUE(o);
    f.frames(1);
    EXPECT_FALSE(o);
}
