#include "engine/core/prefab.h"

#include "engine/core/component.h"

namespace eng {

Prefab::Prefab(std::string name, std::unique_ptr<GameObject> root) : name_(std::move(name)), root_(std::move(root)) {}
Prefab::~Prefab() = default;

}  // namespace eng
