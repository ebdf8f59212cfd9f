/*
 * Drives coroutines by keeping one record per coroutine frame and resuming it when its wait is
 * over. start() runs a routine up to its first wait; after that the two resume passes pick out the
 * records that are due and hand them to advance(), which stores the next wait or ends the record.
 * A nested routine gets its own record, linked to its parent both ways, and the parent stays
 * blocked until it ends. Ended records remain in the list until compact() drops them.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // 60 frames of 1/60 s add up to a hair under 1
}

// Frames are destroyed directly rather than through kill(), so no owner is dereferenced here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_)
        if (r->handle) r->handle.destroy();
}

// Returns 0 when there is nothing to run. The routine may already have finished by the time its id
// is returned.
RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        h.destroy();
        log::warning("Routine not started: object '" + owner.gameObject().name + "' is inactive");
        return 0;
    }
    Record* r = add(owner, h, nullptr);
    RoutineId id = r->id;
    advance(r);
    return id;
}

RoutineScheduler::Record* RoutineScheduler::add(Component& owner, Routine::Handle h, Record* parent) {
    auto rec = std::make_unique<Record>();
    rec->id = nextId_++;
    rec->handle = h;
    rec->owner = &owner;
    rec->parent = parent;
    Record* raw = rec.get();
    records_.push_back(std::move(rec));
    // Balanced by the decrement in kill(); stopAll() relies on this count to skip its search.
    ++owner.liveRoutines_;
    return raw;
}

void RoutineScheduler::advance(Record* r) {
    ++depth_;
    r->running = true;
    r->handle.resume();
    r->running = false;
    auto& p = r->handle.promise();
    if (p.error) {
        // Copied out first, because the promise is destroyed together with the frame in kill().
        std::exception_ptr e = p.error;
        p.error = nullptr;
        kill(r);
        --depth_;
        std::rethrow_exception(e);
    }
    if (r->dead) {  // stopped from inside itself
        r->handle.destroy();
        r->handle = {};
        --depth_;
        return;
    }
    if (r->handle.done()) {
        Record* parent = r->parent;
        kill(r);
        if (parent && !parent->dead) {
            parent->child = nullptr;
            advance(parent);
        }
        --depth_;
        return;
    }
    r->wait = p.wait;
    // Stamping the frame keeps even wait(0) from resuming in the same frame. A 0.5 s wait begun in
    // frame 10 at time 2.0 wakes at 2.5, in frame 11 at the earliest.
    r->beganFrame = time_.frameCount();
    r->beganStep = time_.fixedStepCount();
    switch (r->wait) {
        case WaitKind::Seconds: r->wakeAt = time_.timeExact() + p.seconds; break;
        case WaitKind::RealSeconds: r->wakeAt = time_.realtimeExact() + p.seconds; break;
        case WaitKind::Child: {
            Routine::Handle ch = p.child;
            p.child = {};
            Record* c = add(*r->owner, ch, r);
            // Linked before the child runs: a child that ends at once clears this link and resumes
            // the parent from inside the nested advance().
            r->child = c;
            advance(c);
            break;
        }
        default: break;
    }
    --depth_;
}

void RoutineScheduler::kill(Record* r) {
    if (r->dead) return;
    r->dead = true;
    --r->owner->liveRoutines_;
    if (r->child) {
        kill(r->child);
        r->child = nullptr;
    }
    // A running frame is still on the call stack and cannot be destroyed here; advance() does it
    // once resume() returns.
    if (!r->running && r->handle) {
        r->handle.destroy();
        r->handle = {};
    }
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& r : records_)
        if (r->id == id && !r->dead) {
            // Stopping a nested routine's top stops the whole chain.
            Record* top = r.get();
            while (top->parent && !top->parent->dead) top = top->parent;
            kill(top);
            return;
        }
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    for (auto& r : records_)
        if (r->owner == &owner && !r->dead) kill(r.get());
}

bool RoutineScheduler::ready(Record* r) const {
    if (r->dead || r->running || r->child) return false;
    switch (r->wait) {
        case WaitKind::Frame: return r->beganFrame < time_.frameCount();
        case WaitKind::Seconds:
            return r->beganFrame < time_.frameCount() && time_.timeExact() + kTimeEpsilon >= r->wakeAt;
        case WaitKind::RealSeconds:
            return r->beganFrame < time_.frameCount() && time_.realtimeExact() + kTimeEpsilon >= r->wakeAt;
        // The condition is called last, so it does not run in the frame the wait began.
        case WaitKind::Until: return r->beganFrame < time_.frameCount() && r->handle.promise().until &&
                                     r->handle.promise().until();
        default: return false;
    }
}

void RoutineScheduler::resumeFrameWaits() {
    // The count is fixed up front, so routines added during the pass wait for the next one.
    // Indexing survives the vector growing, and the records themselves do not move.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = records_[i].get();
        if (ready(r)) advance(r);
    }
}

void RoutineScheduler::resumeFixedStepWaits() {
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = records_[i].get();
        if (!r->dead && !r->running && !r->child && r->wait == WaitKind::FixedStep &&
            r->beganStep < time_.fixedStepCount())
            advance(r);
    }
}

void RoutineScheduler::compact() {
    // While advance() is active it holds raw Record pointers, so nothing may be freed.
    if (depth_ > 0) return;
    // Children point at parents and back; a dead record is only dropped when
    // nothing alive refers to it (a dead parent has no live child by kill()).
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const std::unique_ptr<Record>& r) {
                       return r->dead && !r->handle;
                   }),
                   records_.end());
}

// A parent waiting for a nested routine counts as well as the nested one.
size_t RoutineScheduler::liveCount() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->dead; }));
}

}  // namespace eng
