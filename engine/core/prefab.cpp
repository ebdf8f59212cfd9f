/*
 * Hands out a template's object tree, either given at construction or built on the first call of
 * root() and kept. While a build runs, building_ is set, so a nested request for the same tree
 * throws instead of recursing.
 */
#include "engine/core/prefab.h"

#include <stdexcept>

#include "engine/core/component.h"

namespace eng {

Prefab::Prefab(std::string name, std::unique_ptr<GameObject> root) : name_(std::move(name)), root_(std::move(root)) {}
Prefab::Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
Prefab::~Prefab() = default;

GameObject& Prefab::root() const {
    if (!root_) {
        if (building_ || !build_) throw std::runtime_error("template '" + name_ + "' contains itself");
        building_ = true;
        std::unique_ptr<GameObject> built;
        try {
            built = build_();
        } catch (...) {
            building_ = false;  // asked again, it fails again with the same error
            throw;
        }
        building_ = false;
        if (!built) throw std::runtime_error("template '" + name_ + "' built nothing");
        // Reached only after a successful build; a failed one leaves build_ in place for another
        // try.
        root_ = std::move(built);
        build_ = nullptr;
    }
    return *root_;
}

}  // namespace eng
