#pragma once
// A template: an object tree kept outside the scene that is copied by
// instantiation. Play never modifies it.
#include <memory>
#include <string>

#include "engine/core/game_object.h"

namespace eng {

class Prefab {
public:
    Prefab(std::string name, std::unique_ptr<GameObject> root);
    ~Prefab();
    const std::string& name() const { return name_; }
    GameObject& root() const { return *root_; }

private:
    std::string name_;
    std::unique_ptr<GameObject> root_;
};

using PrefabRef = std::shared_ptr<Prefab>;

}  // namespace eng
