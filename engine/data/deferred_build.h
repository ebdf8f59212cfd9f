#pragma once
// An object whose contents are built the first time it is shown: a scene
// object marked "buildOnShow" keeps only its name, place and active flag at
// load; its template copy, components and children are read and built when it
// first becomes active in the hierarchy (a shop or settings panel the player
// may never open). References to the object itself stay valid.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace eng {

class DeferredBuild : public Component {
    TRAPLINE_COMPONENT(DeferredBuild)
public:
    /// What the file says for the object (without "buildOnShow"), where it
    /// says it, and the object's path in the scene.
    nlohmann::json source;
    std::string file;
    std::string path;

    bool built() const { return source.is_null(); }
    /// Builds now if it has not been; throws LoadError naming the file and object.
    void build();

    void onCreate() override { build(); }
};

}  // namespace eng
