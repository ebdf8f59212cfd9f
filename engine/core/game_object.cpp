/*
 * Handles a scene object's teardown, active flag and component list, leaving it to the World to
 * start components and pass on activity changes.
 */
#include "engine/core/game_object.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so no child outlives its parent's data.
    transform_.children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, because propagateActive needs the earlier state. Templates
    // only record the flag.
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    if (template_) return;
    world_->propagateActive(*this, wasActive);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument("component type " + type.name + " cannot be created");
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

// Returns the first attached match; isA lets a component of a derived type answer too.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

// Owner and list entry are set before createAndEnable, so code run there can already find both. On
// an inactive object the component is only stored.
void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (activeInHierarchy_) world_->createAndEnable(*raw);
}

}  // namespace eng
