#pragma once
// A template: an object tree kept outside the scene that is copied by
// instantiation. Play never modifies it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"

namespace eng {

class Prefab {
public:
    /// Makes the tree; throws what a load throws.
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    Prefab(std::string name, std::unique_ptr<GameObject> root);
    /// A template built the first time its tree is asked for: a scene may list
    /// many (every level) of which a run uses few.
    Prefab(std::string name, Builder build);
    ~Prefab();
    const std::string& name() const { return name_; }
    /// The tree, built now if it has not been; a template whose build asks for
    /// itself is an error, not a recursion.
    GameObject& root() const;

private:
    std::string name_;
    mutable std::unique_ptr<GameObject> root_;
    mutable Builder build_;
    mutable bool building_ = false;
};

using PrefabRef = std::shared_ptr<Prefab>;

}  // namespace eng
