#pragma once
// The service threads of one set of clients, told to stop all at once before
// any is waited for: each stop waits for its thread to wake and end, and one
// after another those waits add up at every exit.
#include <mutex>
#include <vector>

namespace platform {

class ThreadStops {
public:
    /// A thread that can be told to stop without waiting for it.
    class Member {
    public:
        virtual void requestStop() = 0;

    protected:
        ~Member() = default;
    };

    /// While one is open on the calling thread, members made there join `stops`.
    class Scope {
    public:
        explicit Scope(ThreadStops& stops);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ThreadStops* previous_;
    };

    ThreadStops() = default;
    ThreadStops(const ThreadStops&) = delete;
    ThreadStops& operator=(const ThreadStops&) = delete;

    /// The group a member made now joins, or null.
    static ThreadStops* current();
    void add(Member* m);
    void remove(Member* m);
    /// Tells every member to stop; their own destruction then only waits.
    void stopAll();

private:
    std::mutex mutex_;
    std::vector<Member*> members_;
};

}  // namespace platform
