/*
 * Keeps a per-thread pointer to the open group, which nested scopes save and restore, and a
 * mutex-guarded list of members that the group does not own.
 */
#include "platform/thread_stops.h"

#include <algorithm>

namespace platform {

namespace {
thread_local ThreadStops* g_current = nullptr;
}  // namespace

ThreadStops::Scope::Scope(ThreadStops& stops) : previous_(g_current) { g_current = &stops; }
ThreadStops::Scope::~Scope() { g_current = previous_; }

ThreadStops* ThreadStops::current() { return g_current; }

void ThreadStops::add(Member* m) {
    std::lock_guard lock(mutex_);
    members_.push_back(m);
}

void ThreadStops::remove(Member* m) {
    std::lock_guard lock(mutex_);
    std::erase(members_, m);
}

void ThreadStops::stopAll() {
    std::lock_guard lock(mutex_);
    // The lock is held throughout, so requestStop() must not add or remove a member.
    for (Member* m : members_) m->requestStop();
}

}  // namespace platform
