#pragma once
// Methods called by name after a delay of game time, and timed destruction.
// Neither is cancelled by deactivating the object.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Component;
class GameObject;
class Time;
class World;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void invoke(Component& target, std::string_view method, float delaySeconds);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view method) const;
    void destroyLater(GameObject& object, float delaySeconds);
    /// Routine phase: runs what is due, earliest first, in the order asked.
    void run(World& world);

private:
    struct Entry {
        Ref<Component> target;
        Ref<GameObject> doomed;
        std::string method;
        double due = 0;
        int64_t frame = 0;
        uint64_t seq = 0;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t seq_ = 0;
};

}  // namespace eng
