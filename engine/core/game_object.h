#pragma once
// A named node of the scene: tag, layer, active flag, transform, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class World;
struct TypeInfo;

class GameObject : public Tracked {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    /// Physics layer index, 0 is "Default".
    int layer = 0;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    bool compareTag(std::string_view t) const { return tag == t; }
    bool tagContains(std::string_view t) const { return tag.find(t) != std::string::npos; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and through every ancestor, and part of the running scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    /// Survives scene replacement (roots only; a child is kept with its root).
    void setPersistent(bool keep) { persistent_ = keep; }
    bool persistent() const { return persistent_; }
    /// Destroy was called and takes effect at the end of the frame.
    bool destroying() const { return destroying_; }
    /// Part of a template: never runs.
    bool isTemplate() const { return template_; }

    // --- components
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
        return out;
    }
    /// This object first, then descendants in pre-order; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (int i = 0; i < transform_.childCount(); ++i)
            if (auto* t = transform_.child(i).gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (int i = 0; i < transform_.childCount(); ++i)
            transform_.child(i).gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() {
        for (GameObject* o = this; o; o = o->transform_.parent_) {
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;
    size_t componentCount() const { return components_.size(); }
    Component& componentAt(size_t i) const { return *components_[i]; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
    bool template_ = false;
    bool inScene_ = false;
};

}  // namespace eng
