#pragma once
// The running game: the scene's objects, time, the frame loop, routines,
// delayed calls, deferred destruction and the plugged-in systems.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace eng {

class Prefab;
class RoutineScheduler;
class DelayedCalls;
struct RefRemap;

/// Work that builds a new scene over several frames.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    /// Does one frame's share of the work; returns progress in [0, 1], 1 when built.
    virtual float step(World& world) = 0;
    /// The built roots (detached objects), taken once when step returned 1.
    virtual std::vector<std::unique_ptr<GameObject>> takeRoots() = 0;
};

/// The state of an asynchronous scene load.
class SceneLoad {
public:
    std::string sceneName;
    /// 0 to 0.9 while building, 1 once the new scene replaced the old one.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    std::unique_ptr<SceneBuild> build_;
};

class World {
public:
    explicit World(Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently created world that still exists.
    static World* current();

    // --- objects
    /// A new active object under `parent` (null: a scene root).
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// An object outside the scene (a template or a scene under construction); never runs.
    std::unique_ptr<GameObject> createDetached(std::string name, bool asTemplate);
    /// Copies a template (or a live object) under `parent`; every component of the
    /// copy gets creation and enable inside this call when it is active.
    GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Vec3 position, float rotation, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Puts a detached object under a detached parent (while building trees).
    void adoptDetached(Transform& parent, std::unique_ptr<GameObject> child);
    /// A copy of `original` kept outside the scene (for building templates and scenes).
    std::unique_ptr<GameObject> cloneDetached(const GameObject& original, bool asTemplate);
    /// Gives `into` (an object of the scene) the place, components and children
    /// of the detached `built`, which goes; what referred to `built` refers to
    /// `into`. Its children are in place before its components wake, as in a
    /// tree that was built whole.
    void fillFrom(GameObject& into, std::unique_ptr<GameObject> built);
    /// Takes effect at the end of the frame.
    void destroy(GameObject* object);
    /// Destroys after `seconds` of game time; deactivation does not cancel it.
    void destroy(GameObject* object, float seconds);
    void destroy(Component* component);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Object by path from the roots: "Canvas/Panel/Button", "Row[2]" for the third
    /// sibling named Row. Inactive objects are found too.
    GameObject* findByPath(std::string_view path) const;
    /// First component of type T in hierarchy pre-order over active objects, roots in
    /// scene order; found whether enabled or not.
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        walkActive([&](GameObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        walkActive([&](GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Pre-order over active scene objects; `visit` returns false to stop.
    void walkActive(const std::function<bool(GameObject&)>& visit) const;

    // --- frame loop
    /// Runs one frame that took `unscaledSeconds` of real time.
    void runFrame(double unscaledSeconds);
    /// What starts here runs the same whenever it starts and whatever ran
    /// before: drops the part of a fixed step already counted (the next step
    /// comes one whole step of game time from now) and restarts every system
    /// (the physics world is built afresh at the next step).
    void restartSimulation();
    /// Asks every system to draw the current frame.
    void render();
    /// The game asked to close; the runner stops after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Assets& assets() { return assets_; }

    // --- systems
    template <class S>
    S* addSystem(std::unique_ptr<S> s) {
        S* raw = s.get();
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        return raw;
    }
    template <class S>
    S* system() const {
        for (auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        return nullptr;
    }

    // --- scenes
    const std::string& sceneName() const { return sceneName_; }
    /// Replaces every non-persistent root with `roots` now (they get creation and enable).
    void replaceScene(std::string name, std::vector<std::unique_ptr<GameObject>> roots);
    /// Builds a scene over the coming frames; it replaces the old one when done.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string name, std::unique_ptr<SceneBuild> build);
    /// Adds detached roots to the running scene (they get creation and enable).
    void addRoots(std::vector<std::unique_ptr<GameObject>> roots);

    RoutineScheduler& routines() { return *routines_; }
    DelayedCalls& delayedCalls() { return *delayed_; }

    /// Components alive and registered for updates (for tests and statistics).
    size_t liveComponentCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    enum Moment { kUpdate = 0, kLate = 1, kFixed = 2 };

    // lifecycle plumbing
    void activateTree(GameObject& root);
    void deactivateTree(GameObject& root);
    void createAndEnable(Component& c);
    void queueStart(Component& c);
    void flushStarts();
    void runPhase(Moment which, void (Component::*moment)());
    void processDestroyQueue();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void unregister(Component& c);
    void stepSceneLoad();
    void compact();
    void moveToRoots(std::unique_ptr<GameObject> o, int index = -1);
    std::unique_ptr<GameObject> detach(GameObject& o);
    void reparent(GameObject& o, Transform* parent, bool keepWorld);
    void propagateActive(GameObject& o, bool wasActive);
    std::unique_ptr<GameObject> cloneTree(const GameObject& src, RefRemap& remap);
    GameObject* place(std::unique_ptr<GameObject> root, Transform* parent, const Vec3* position, const float* rotation);
    static void setSceneFlags(GameObject& o, bool inScene, bool asTemplate);

    Clock& clock_;
    Time time_;
    Random random_;
    MainThreadQueue mainThread_;
    Assets assets_;
    std::string sceneName_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Components that override update, late update, fixed update, in creation order.
    std::vector<Component*> moments_[3];
    size_t deadSlots_[3] = {0, 0, 0};
    size_t liveComponents_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> delayed_;
    std::shared_ptr<SceneLoad> sceneLoad_;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    std::vector<SystemEntry> systems_;
    World* previousCurrent_ = nullptr;
    double realStart_ = 0;
    bool quitRequested_ = false;
};

}  // namespace eng
