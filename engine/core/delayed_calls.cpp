/*
 * Queues component methods and object destructions for a moment in game time. invoke and
 * destroyLater append entries stamped with due time, frame and a running number; run collects the
 * due ones, sorts them and fires them. Cancelling only sets a flag, and flagged entries leave the
 * list at the end of run.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Slack in seconds, so rounding in the time sums does not push a call one frame late.
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::invoke(Component& target, std::string_view method, float delaySeconds) {
    Entry e;
    e.target = Ref<Component>(&target);
    e.method = std::string(method);
    // A negative delay counts as zero.
    e.due = time_.timeExact() + std::max(0.0f, delaySeconds);
    // run skips entries stamped with the current frame, so even a zero delay waits for a later
    // one.
    e.frame = time_.frameCount();
    e.seq = seq_++;
    entries_.push_back(std::move(e));
}

void DelayedCalls::cancel(const Component& target, std::string_view method) {
    for (auto& e : entries_)
        if (e.target.get() == &target && e.method == method) e.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& e : entries_)
        if (e.target.get() == &target) e.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.target.get() == &target && e.method == method;
    });
}

// Leaves target empty, so cancel and cancelAll do not match a timed destruction.
void DelayedCalls::destroyLater(GameObject& object, float delaySeconds) {
    Entry e;
    e.doomed = Ref<GameObject>(&object);
    e.due = time_.timeExact() + std::max(0.0f, delaySeconds);
    e.frame = time_.frameCount();
    e.seq = seq_++;
    entries_.push_back(std::move(e));
}

void DelayedCalls::run(World& world) {
    if (entries_.empty()) return;
    const double now = time_.timeExact() + kTimeEpsilon;
    std::vector<size_t> due;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.cancelled && e.frame < time_.frameCount() && e.due <= now) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (size_t i : due) {
        // Entries may be added (and the vector moved) by the calls themselves,
        // and a call may cancel a later one of this batch.
        if (entries_[i].cancelled) continue;
        // Flagged before the call: inside the method pending already ignores this entry, and the
        // sweep below drops it.
        entries_[i].cancelled = true;
        // Copied out, since a push_back during the call could leave references into entries_
        // dangling.
        Ref<GameObject> doomed = entries_[i].doomed;
        Ref<Component> target = entries_[i].target;
        std::string method = entries_[i].method;
        if (GameObject* o = doomed.get()) world.destroy(o);
        else if (Component* c = target.get()) c->callMethod(method);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || (!e.target && !e.doomed); }),
                   entries_.end());
}

}  // namespace eng
