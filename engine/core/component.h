#pragma once
// Behaviour attached to a game object. A component overrides only the moments
// it needs; the world calls them in the order written in docs/architecture.md.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class World;
class Time;
class RoutineScheduler;
class Collider;
struct Contact;
struct TypeInfo;

class Component : public Tracked {
public:
    Component() = default;
    /// Copies authored state only; identity, lifecycle and routines start afresh.
    Component(const Component& o) : Tracked(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    bool destroying() const { return destroying_; }

    template <class T>
    T* getComponent() const { return owner_->getComponent<T>(); }

    /// The registered type of this component (see type_registry.h).
    virtual const TypeInfo& typeInfo() const = 0;
    /// Name of the concrete type as registered.
    const std::string& typeName() const;

    // --- timed routines (stop with the object's deactivation or destruction)
    /// Runs the routine at once up to its first wait. Returns 0 and logs when the
    /// object is inactive (nothing runs then).
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // --- delayed calls by method name (scaled time; survive deactivation)
    /// Calls the registered method `method` after `delaySeconds` of game time.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    /// Calls a registered method by name now; false (and a log line) when unknown.
    bool callMethod(std::string_view method);

    // --- moments
    /// Once, when first active in the hierarchy (even while disabled).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Once, before the first update, when enabled.
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    /// Solid contacts with another body; delivered after the physics step.
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactPersist(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    /// Trigger overlaps; `other` is the other object's collider.
    virtual void onTriggerBegin(Collider& other) {}
    virtual void onTriggerPersist(Collider& other) {}
    virtual void onTriggerEnd(Collider& other) {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool registered_ = false;
    int liveRoutines_ = 0;
    size_t slot_[3] = {0, 0, 0};  // index in each of the world's per-moment lists
};

}  // namespace eng
