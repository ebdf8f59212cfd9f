#pragma once
// Runs the routines of every component: resumes them when their waits are
// over and ends them with their owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace eng {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    /// Runs `r` at once up to its first wait.
    RoutineId start(Component& owner, Routine r);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    /// Routine phase: frame, seconds, real-seconds and condition waits.
    void resumeFrameWaits();
    /// After a physics step's events.
    void resumeFixedStepWaits();
    /// Drops finished records (call where no routine is running).
    void compact();
    size_t liveCount() const;

private:
    struct Record {
        RoutineId id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        Record* parent = nullptr;
        Record* child = nullptr;
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        int64_t beganFrame = 0;
        int64_t beganStep = 0;
        bool running = false;
        bool dead = false;
    };
    Record* add(Component& owner, Routine::Handle h, Record* parent);
    void advance(Record* r);
    void kill(Record* r);
    bool ready(Record* r) const;

    const Time& time_;
    std::vector<std::unique_ptr<Record>> records_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
