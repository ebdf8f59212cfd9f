/*
 * Owns the tree of objects and drives their components through creation, start, per-frame moments
 * and destruction. Copies are built detached, have their references retargeted and then join the
 * tree, where becoming active wakes their components and queues their starts. Each frame advances
 * time, runs fixed steps and updates, and then works off the destruction queue and any pending
 * scene load. Moments may change the tree while it is being walked, so the loops go by index,
 * recheck flags and hold weak references, and removal by `destroy` waits until late in the frame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/delayed_calls.h"
#include "engine/core/field_traits.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/type_registry.h"

namespace eng {

namespace {
World* g_current = nullptr;
}

World* World::current() { return g_current; }

World::World(Clock& clock)
    : clock_(clock),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      delayed_(std::make_unique<DelayedCalls>(time_)) {
    // Worlds can nest: the previous current world is remembered here, and the destructor puts it
    // back if this one is still current.
    previousCurrent_ = g_current;
    g_current = this;
    realStart_ = clock_.seconds();
    assets_.contentDir = defaultContentDir();
}

World::~World() {
    // Objects go first, with their moments, while the systems they talk to exist.
    sceneLoad_.reset();
    while (!roots_.empty()) destroyNow(*roots_.back());
    // Destroying the roots above still calls `stopAll` and `cancelAll` on these two, so they can
    // go only now.
    routines_.reset();
    delayed_.reset();
    systems_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

// ---------------------------------------------------------------- objects

void World::setSceneFlags(GameObject& o, bool inScene, bool asTemplate) {
    // Both flags feed `propagateActive`, so they must agree throughout a subtree. This only sets
    // them; it wakes and disables nothing.
    o.inScene_ = inScene;
    o.template_ = asTemplate;
    for (auto& c : o.transform_.children_) setSceneFlags(*c, inScene, asTemplate);
}

GameObject* World::createObject(std::string name, Transform* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->inScene_ = p.inScene_;
        raw->template_ = p.template_;
        // The new object has no components yet, so its active state can be copied from the parent
        // without running any moments.
        raw->activeInHierarchy_ = p.activeInHierarchy_;
        raw->transform_.parent_ = &p;
        parent->children_.push_back(std::move(o));
    } else {
        raw->inScene_ = true;
        raw->activeInHierarchy_ = true;
        roots_.push_back(std::move(o));
    }
    return raw;
}

// The caller owns the result. It is in neither `roots_` nor a parent's child list, so frame walks
// do not reach it.
std::unique_ptr<GameObject> World::createDetached(std::string name, bool asTemplate) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    o->template_ = asTemplate;
    return o;
}

// Copies the object, its components and its children, and records each original with its copy in
// `remap`. References in the copies still need `retarget`, which must wait until the whole tree is
// copied because a component may refer to an object that comes later in it.
std::unique_ptr<GameObject> World::cloneTree(const GameObject& src, RefRemap& remap) {
    auto o = std::make_unique<GameObject>(*this, src.name);
    o->tag = src.tag;
    o->layer = src.layer;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPos_ = src.transform_.localPos_;
    o->transform_.localRot_ = src.transform_.localRot_;
    o->transform_.localCos_ = src.transform_.localCos_;
    o->transform_.localSin_ = src.transform_.localSin_;
    o->transform_.localScale_ = src.transform_.localScale_;
    remap.map[&src] = o.get();
    o->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
        const TypeInfo& type = c->typeInfo();
        // A type has no `clone` when it is abstract or its class cannot be copy-constructed.
        if (!type.clone) throw std::logic_error("component " + type.name + " cannot be copied");
        auto copy = type.clone(*c);
        copy->owner_ = o.get();
        remap.map[c.get()] = copy.get();
        o->components_.push_back(std::move(copy));
    }
    o->transform_.children_.reserve(src.transform_.children_.size());
    for (auto& ch : src.transform_.children_) {
        auto child = cloneTree(*ch, remap);
        child->transform_.parent_ = o.get();
        o->transform_.children_.push_back(std::move(child));
    }
    return o;
}

namespace {
void retarget(GameObject& o, const RefRemap& remap) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        // Bases are included, so references declared in a base class are retargeted as well.
        for (const FieldInfo* f : c.typeInfo().refFields()) f->remap(c, remap);
    }
    for (int i = 0; i < o.transform().childCount(); ++i) retarget(o.transform().child(i).gameObject(), remap);
}
}  // namespace

// Takes ownership of a finished detached tree, puts it under `parent` or among the roots, and
// wakes it if its new place is active. Null `position` or `rotation` keeps the copied local value.
GameObject* World::place(std::unique_ptr<GameObject> root, Transform* parent, const Vec3* position,
                         const float* rotation) {
    GameObject* raw = root.get();
    bool inScene = true, asTemplate = false;
    if (parent) {
        GameObject& p = parent->gameObject();
        inScene = p.inScene_;
        asTemplate = p.template_;
        raw->transform_.parent_ = &p;
        parent->children_.push_back(std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
    setSceneFlags(*raw, inScene, asTemplate);
    // The parent is already linked, so the pose is set relative to the right place, and it is set
    // before activation so that `onCreate` and `onEnable` see the final position.
    if (position) raw->transform_.setPosition(*position);
    if (rotation) raw->transform_.setRotation(*rotation);
    raw->transform_.dirty_ = false;
    raw->transform_.markDirty();
    // A copy has not been active yet, hence false: if it ends up active, its components get their
    // create and enable moments here.
    propagateActive(*raw, false);
    return raw;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    RefRemap remap;
    auto root = cloneTree(original, remap);
    retarget(*root, remap);
    return place(std::move(root), parent, nullptr, nullptr);
}

// Joins two trees that are both outside the scene, so nothing is activated. A parent in the scene
// is refused because its new child would miss its wake-up.
void World::adoptDetached(Transform& parent, std::unique_ptr<GameObject> child) {
    GameObject& p = parent.gameObject();
    if (p.inScene_) throw std::logic_error("adoptDetached needs a detached parent");
    child->transform_.parent_ = &p;
    setSceneFlags(*child, false, p.template_);
    child->transform_.dirty_ = false;
    child->transform_.markDirty();
    parent.children_.push_back(std::move(child));
}

// The copy stays out of the scene and belongs to the caller; its components are not woken.
std::unique_ptr<GameObject> World::cloneDetached(const GameObject& original, bool asTemplate) {
    RefRemap remap;
    auto root = cloneTree(original, remap);
    retarget(*root, remap);
    setSceneFlags(*root, false, asTemplate);
    return root;
}

// Moves the contents of a built object into an existing one. `into` keeps its own name and
// `activeSelf_`, while tag, layer, local transform, children and components come from `built`.
void World::fillFrom(GameObject& into, std::unique_ptr<GameObject> built) {
    if (built->inScene_) throw std::logic_error("fillFrom needs a detached object");
    RefRemap remap;
    // Only the root needs an entry: children and components change owner but keep their addresses,
    // so references to them stay valid.
    remap.map[built.get()] = &into;
    retarget(*built, remap);
    into.tag = built->tag;
    into.layer = built->layer;
    Transform& t = into.transform_;
    const Transform& b = built->transform_;
    t.localPos_ = b.localPos_;
    t.localRot_ = b.localRot_;
    t.localCos_ = b.localCos_;
    t.localSin_ = b.localSin_;
    t.localScale_ = b.localScale_;
    t.markDirty();
    // Children are in place (not yet active) before the components wake, as in
    // a tree that was whole; whoever is activating `into` activates them next.
    for (auto& child : built->transform_.children_) {
        child->transform_.parent_ = &into;
        setSceneFlags(*child, into.inScene_, into.template_);
        child->transform_.markDirty();
        t.children_.push_back(std::move(child));
    }
    built->transform_.children_.clear();
    auto components = std::move(built->components_);
    built->components_.clear();
    for (auto& c : components) into.attach(std::move(c));
    // When `into` is inactive its children stay asleep too, until an activation reaches them
    // through `activateTree`.
    if (!into.activeInHierarchy_) return;
    for (auto& child : t.children_)
        if (child->activeSelf_ && !child->activeInHierarchy_) activateTree(*child);
}

GameObject* World::instantiate(const Prefab& prefab, Transform* parent) { return instantiate(prefab.root(), parent); }

GameObject* World::instantiate(const Prefab& prefab, Vec3 position, float rotation, Transform* parent) {
    RefRemap remap;
    auto root = cloneTree(prefab.root(), remap);
    retarget(*root, remap);
    return place(std::move(root), parent, &position, &rotation);
}

void World::destroy(GameObject* o) {
    // The flag makes repeated calls harmless, so an object enters the queue once.
    if (!o || o->destroying_) return;
    if (o->template_) {
        log::error("Refusing to destroy template object '" + o->name + "'");
        return;
    }
    o->destroying_ = true;
    // The queue holds weak references because the object may already have gone with a parent by
    // the time its entry is reached.
    destroyObjects_.push_back(Ref<GameObject>(o));
}

void World::destroy(GameObject* o, float seconds) {
    if (!o) return;
    // A zero or negative delay queues the object at once, to be removed the next time the queue is
    // processed.
    if (seconds <= 0) destroy(o);
    else delayed_->destroyLater(*o, seconds);
}

void World::destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    destroyComponents_.push_back(Ref<Component>(c));
}

GameObject* World::findByPath(std::string_view path) const {
    Transform* t = findInList(roots_, path);
    return t ? &t->gameObject() : nullptr;
}

void World::walkActive(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        // True means carry on: an inactive object hides its subtree, but its siblings are still
        // visited. False from `visit` ends the whole walk.
        if (!o.activeInHierarchy_) return true;
        if (!visit(o)) return false;
        // The size is read again on each pass, so children that `visit` appends are walked too,
        // and growth of the list does not break the loop.
        for (size_t i = 0; i < o.transform_.children_.size(); ++i)
            if (!walk(*o.transform_.children_[i])) return false;
        return true;
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!walk(*roots_[i])) return;
}

// Takes the object out of its parent's list or the roots and hands ownership to the caller;
// dropping the result deletes the whole subtree. It runs no moments, so callers deal with those
// themselves.
std::unique_ptr<GameObject> World::detach(GameObject& o) {
    auto& list = o.transform_.parent_ ? o.transform_.parent_->transform_.children_ : roots_;
    // From the back: teardown and short-lived objects are usually the newest.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].get() == &o) {
            std::unique_ptr<GameObject> out = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            o.transform_.parent_ = nullptr;
            return out;
        }
    }
    throw std::logic_error("object '" + o.name + "' is not where its parent says");
}

void World::moveToRoots(std::unique_ptr<GameObject> o, int index) {
    // An index outside the list appends. With three roots, 1 inserts before the second, while -1
    // and 3 both go to the end.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(o));
    else roots_.insert(roots_.begin() + index, std::move(o));
}

void World::reparent(GameObject& o, Transform* parent, bool keepWorld) {
    GameObject* np = parent ? &parent->gameObject() : nullptr;
    if (o.transform_.parent_ == np && (np || o.inScene_)) return;
    // Putting an object under its own descendant would make a loop cut off from the roots.
    if (np && np->transform_.isChildOf(o.transform_)) {
        log::error("Cannot put '" + o.name + "' under its own descendant '" + np->name + "'");
        return;
    }
    if (o.template_ || (np && np->template_)) {
        log::error("Templates are not re-parented ('" + o.name + "')");
        return;
    }
    // The world pose must be read before `detach`, which clears the parent it is computed from.
    const Vec3 wp = o.transform_.position();
    const float wr = o.transform_.rotation();
    const Vec3 ws = o.transform_.lossyScale();
    const bool wasActive = o.activeInHierarchy_;
    auto self = detach(o);
    if (np) {
        o.transform_.parent_ = np;
        np->transform_.children_.push_back(std::move(self));
        setSceneFlags(o, np->inScene_, false);
    } else {
        roots_.push_back(std::move(self));
        setSceneFlags(o, true, false);
    }
    Transform& t = o.transform_;
    if (keepWorld) {
        if (np) {
            const Transform& pt = np->transform_;
            const Vec3 ps = pt.lossyScale();
            Vec3 lp = pt.inverseTransformPoint(wp);
            t.localPos_ = lp;
            t.setLocalRotation(wr - pt.rotation());
            // World scale 6 under a parent scale of 2 gives local 3. With a parent scale near zero
            // no local value can restore the world scale, so the old local one is kept.
            auto div = [](float w, float p, float keep) { return std::fabs(p) > 1e-12f ? w / p : keep; };
            t.localScale_ = {div(ws.x, ps.x, t.localScale_.x), div(ws.y, ps.y, t.localScale_.y),
                             div(ws.z, ps.z, t.localScale_.z)};
        } else {
            t.localPos_ = wp;
            t.setLocalRotation(wr);
            t.localScale_ = ws;
        }
    }
    t.dirty_ = false;
    t.markDirty();
    // Passing the earlier state means a move between two active parents fires neither `onDisable`
    // nor `onEnable`; only a real change does.
    propagateActive(o, wasActive);
}

// ---------------------------------------------------------------- lifecycle

void World::propagateActive(GameObject& o, bool wasActive) {
    GameObject* p = o.transform_.parent_;
    // An object is active only in the scene, outside templates, with its own switch on and an
    // active parent; a root needs no parent.
    const bool now = o.inScene_ && !o.template_ && o.activeSelf_ && (p ? p->activeInHierarchy_ : true);
    if (now && !wasActive) activateTree(o);
    else if (!now && wasActive) deactivateTree(o);
    else o.activeInHierarchy_ = now;
}

// Wakes an object's own components before its children. The caller must have checked that the
// object should be active, since the flag is set without a test.
void World::activateTree(GameObject& o) {
    o.activeInHierarchy_ = true;
    // Components that a moment adds lie beyond `n` and are not woken by this loop; the second
    // bound covers removals.
    const size_t n = o.components_.size();
    for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;  // a moment deactivated it again
        createAndEnable(*o.components_[i]);
    }
    const size_t m = o.transform_.children_.size();
    for (size_t i = 0; i < m && i < o.transform_.children_.size(); ++i) {
        if (!o.activeInHierarchy_) return;
        GameObject& ch = *o.transform_.children_[i];
        // A moment may already have activated this child, and the second test keeps it from being
        // enabled twice.
        if (ch.activeSelf_ && !ch.activeInHierarchy_) activateTree(ch);
    }
}

void World::deactivateTree(GameObject& o) {
    // Cleared first, so `onDisable` already sees the object as inactive.
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.created_ && c.enabled_) c.onDisable();
        // Routines end with deactivation, even on disabled components. Delayed calls are not
        // cancelled here; that happens on destruction.
        routines_->stopAll(c);
    }
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) {
        GameObject& ch = *o.transform_.children_[i];
        if (ch.activeInHierarchy_) deactivateTree(ch);
    }
}

// Runs `onCreate` once in a component's life and `onEnable` on each activation. A component that
// is disabled when its object wakes is still created, but its enabling and start wait.
void World::createAndEnable(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.registered_ = true;
        ++liveComponents_;
        const TypeInfo& type = c.typeInfo();
        const bool wants[3] = {type.hasUpdate, type.hasLateUpdate, type.hasFixedUpdate};
        for (int m = 0; m < 3; ++m) {
            if (!wants[m]) continue;
            // The slot index lets `unregister` find the entry without a search; `compact` rewrites
            // it when entries move.
            c.slot_[m] = moments_[m].size();
            moments_[m].push_back(&c);
        }
        c.onCreate();
    }
    // Tested after `onCreate`, which may have disabled the component or deactivated its object.
    if (c.enabled_ && c.owner_->activeInHierarchy_) {
        c.onEnable();
        if (!c.started_) queueStart(c);
    }
}

void World::queueStart(Component& c) {
    // A component that is disabled before its start keeps its place in the queue, so enabling it
    // again must not add a second entry.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
}

// Starts waiting components in tree order, parents before children, whatever order they were
// queued in. It repeats until none can start, so components woken by another's `start` also start
// in this flush.
void World::flushStarts() {
    auto eligible = [](const Component* c) {
        return c && !c->started_ && c->created_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroying_ &&
               !c->owner_->destroying_;
    };
    while (!startQueue_.empty()) {
        // Entries that cannot start yet, such as disabled ones, stay queued; without this test
        // they would keep the loop running forever.
        if (std::none_of(startQueue_.begin(), startQueue_.end(), [&](const Ref<Component>& r) { return eligible(r.get()); }))
            break;
        std::vector<Component*> order;
        walkActive([&](GameObject& o) {
            for (auto& c : o.components_)
                if (c->startQueued_ && eligible(c.get())) order.push_back(c.get());
            return true;
        });
        for (Component* c : order) {
            // Checked again because an earlier `start` in this batch may have disabled or
            // destroyed this component.
            if (!eligible(c)) continue;
            // Set before the call, so a nested flush cannot start the component a second time.
            c->started_ = true;
            c->startQueued_ = false;
            c->start();
        }
        std::erase_if(startQueue_, [](const Ref<Component>& r) { return !r || r->started_; });
    }
}

void World::runPhase(Moment which, void (Component::*moment)()) {
    std::vector<Component*>& list = moments_[which];
    // Components registered during the phase lie beyond `n` and wait for a later one. Entries are
    // read by index because registering may reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null marks an unregistered component. One that is merely queued for destruction still
        // gets its moments until the queue is processed.
        if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        (c->*moment)();
    }
}

void World::unregister(Component& c) {
    if (!c.registered_) return;
    const TypeInfo& type = c.typeInfo();
    const bool wants[3] = {type.hasUpdate, type.hasLateUpdate, type.hasFixedUpdate};
    for (int m = 0; m < 3; ++m) {
        if (!wants[m]) continue;
        // The slot is emptied rather than erased, so the indices of a running phase and of other
        // components stay right.
        moments_[m][c.slot_[m]] = nullptr;
        ++deadSlots_[m];
    }
    c.registered_ = false;
    --liveComponents_;
}

void World::processDestroyQueue() {
    // Destroy moments can queue more destruction, which the next round takes. The limit of 64
    // stops an endless chain; whatever is left waits for the next call.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // The queue is moved out first, so that additions made by moments go into a fresh list and
        // not the one being walked.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get()) destroyNow(*o);
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
    }
}

// Removes a whole tree at once. The tree is listed beforehand, and every `onDisable` in it runs
// before the first `onDestroy`, so a component being disabled can still reach parts of the tree
// that have not been torn down.
void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.push_back(&o);
        for (auto& ch : o.transform_.children_) collect(*ch);
    };
    collect(root);
    for (GameObject* o : tree) o->destroying_ = true;
    Ref<GameObject> alive(&root);
    // Disable moments, then destroy moments, parents before children.
    for (GameObject* o : tree) {
        // Read before the flag is cleared: components of an object that was already inactive had
        // their `onDisable` earlier and must not get it twice.
        const bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (wasActive && c.created_ && c.enabled_) c.onDisable();
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            routines_->stopAll(c);
            delayed_->cancelAll(c);
            // A component that was never woken had no `onCreate`, so it gets no `onDestroy`
            // either.
            if (c.created_) c.onDestroy();
            unregister(c);
        }
    }
    // A moment may have destroyed the root already, and `detach` would then touch freed memory.
    if (!alive) return;
    detach(root);  // the returned owner goes out of scope: the tree is deleted here
}

// Follows the same order as for an object, disable then destroy, but leaves the owner and its
// other components in place. Erasing the entry deletes the component.
void World::destroyComponentNow(Component& c) {
    GameObject& o = *c.owner_;
    if (o.activeInHierarchy_ && c.created_ && c.enabled_) c.onDisable();
    routines_->stopAll(c);
    delayed_->cancelAll(c);
    if (c.created_) c.onDestroy();
    unregister(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void World::compact() {
    for (int m = 0; m < 3; ++m) {
        auto& list = moments_[m];
        // Compacts only when over 32 slots are dead and they make up more than a quarter of the
        // list: 40 dead of 100 qualify (160 > 100), 40 of 200 do not (160 < 200).
        if (deadSlots_[m] > 32 && deadSlots_[m] * 4 > list.size()) {
            std::erase(list, nullptr);
            // Entries have shifted, so each component must learn its new slot or `unregister`
            // would empty someone else's. This must not happen while `runPhase` is walking the
            // list.
            for (size_t i = 0; i < list.size(); ++i) list[i]->slot_[m] = i;
            deadSlots_[m] = 0;
        }
    }
    routines_->compact();
}

size_t World::liveComponentCount() const { return liveComponents_; }

// ---------------------------------------------------------------- scenes

void World::addRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        GameObject* raw = r.get();
        setSceneFlags(*raw, true, false);
        // Cleared so that the loop below sees each root as asleep and activates it. All roots join
        // the list first, so a moment in one can already find the others.
        raw->activeInHierarchy_ = false;
        roots_.push_back(std::move(r));
        added.push_back(raw);
    }
    Ref<GameObject> guard;
    for (GameObject* raw : added) {
        guard = Ref<GameObject>(raw);
        if (guard && raw->activeSelf_ && !raw->activeInHierarchy_) activateTree(*raw);
    }
}

void World::replaceScene(std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
    // Persistent roots survive the change. The rest are held weakly, since the moments of one may
    // destroy another, and they are gone before the new roots wake.
    std::vector<Ref<GameObject>> old;
    for (auto& r : roots_)
        if (!r->persistent_) old.push_back(Ref<GameObject>(r.get()));
    for (auto& r : old)
        if (GameObject* o = r.get()) destroyNow(*o);
    sceneName_ = std::move(name);
    addRoots(std::move(roots));
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string name, std::unique_ptr<SceneBuild> build) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = std::move(name);
    load->build_ = std::move(build);
    // There is one pending load: a new call takes its place, and the earlier build is no longer
    // stepped.
    sceneLoad_ = load;
    return load;
}

void World::stepSceneLoad() {
    if (!sceneLoad_) return;
    std::shared_ptr<SceneLoad> load = sceneLoad_;
    const float p = std::clamp(load->build_->step(*this), 0.0f, 1.0f);
    if (p < 1.0f) {
        // Building fills the first 0.9 of the bar, so a step of 0.5 shows 0.45, and the maximum
        // keeps it from moving backwards. The rest is added once the new scene is in place.
        load->progress_ = std::max(load->progress_, 0.9f * p);
        return;
    }
    // Released before the new scene wakes, so a load requested by one of its moments is not wiped
    // out here; the local pointer keeps this one alive.
    sceneLoad_.reset();
    replaceScene(load->sceneName, load->build_->takeRoots());
    load->build_.reset();
    load->progress_ = 1.0f;
    load->done_ = true;
}

// ---------------------------------------------------------------- frame

void World::runFrame(double unscaledSeconds) {
    // A long stall counts as at most `kMaxDelta`, and negative time as zero. `realtime_` below
    // reads the clock itself and is not capped.
    const double unscaled = std::clamp(unscaledSeconds, 0.0, Time::kMaxDelta);
    ++time_.frame_;
    time_.unscaledDelta_ = static_cast<float>(unscaled);
    time_.delta_ = static_cast<float>(unscaled * time_.scale_);
    time_.time_ += unscaled * time_.scale_;
    time_.unscaledTime_ += unscaled;
    time_.realtime_ = clock_.seconds() - realStart_;

    for (auto& s : systems_) s.system->beginFrame(*this);
    mainThread_.drain();
    flushStarts();

    // Fixed steps: catch fixed time up with game time, at most a capped frame's worth.
    const int maxSteps = static_cast<int>(std::ceil(Time::kMaxDelta / time_.fixedDelta_));
    // With a fixed step of 0.02 and 0.05 of game time, steps run at 0.02 and 0.04, and the
    // remaining 0.01 carries over to the next frame. The small tolerance keeps rounding error from
    // delaying a step that is due.
    for (int steps = 0; time_.fixedTime_ + time_.fixedDelta_ <= time_.time_ + 1e-9; ++steps) {
        if (steps == maxSteps) {
            time_.fixedTime_ = time_.time_;  // drop the backlog rather than spiral
            break;
        }
        time_.fixedTime_ += time_.fixedDelta_;
        ++time_.fixedSteps_;
        time_.inFixedStep_ = true;
        // Objects woken by an earlier step get their `start` before their first `fixedUpdate`.
        flushStarts();
        runPhase(kFixed, &Component::fixedUpdate);
        for (auto& s : systems_) s.system->physicsStep(*this, static_cast<float>(time_.fixedDelta_));
        routines_->resumeFixedStepWaits();
        time_.inFixedStep_ = false;
    }

    // Starts run again because fixed steps may have woken components, and `runPhase` skips those
    // that have not started.
    flushStarts();
    runPhase(kUpdate, &Component::update);
    routines_->resumeFrameWaits();
    delayed_->run(*this);
    for (auto& s : systems_) s.system->animate(*this, time_.delta_);
    runPhase(kLate, &Component::lateUpdate);
    processDestroyQueue();
    stepSceneLoad();
    // A second pass, because moments of a scene that just came in may have queued destruction too.
    processDestroyQueue();
    compact();
    for (auto& s : systems_) s.system->endFrame(*this);
}

void World::restartSimulation() {
    // Fixed time jumps to game time, so no steps are run for the time in between.
    time_.fixedTime_ = time_.time_;
    for (auto& s : systems_) s.system->restart(*this);
}

void World::render() {
    for (auto& s : systems_) s.system->render(*this);
}

}  // namespace eng
