#pragma once
// Reads scenes and templates from JSON files in content/.
//
//   content/templates/NAME.json  one object tree:
//     {"name": "Coin", "tag": "Coin", "layer": "Default", "active": true,
//      "position": [x, y], "rotation": degrees, "scale": [x, y, z], "persistent": false,
//      "components": [{"type": "SpriteRenderer", "enabled": true, "sprite": "coin"}],
//      "children": [ ... ]}
//   content/scenes/NAME.json     {"objects": [ ...object trees... ]}
//
// An object may instead copy a template: {"template": "Coin", "name": "Coin 2",
// "position": [3, 1], "set": {"Coin": {"value": 2}}, "children": [...]}; "set"
// changes fields of the copy's components by type (and "Child/Path:Type" for a
// component below the copy's root).
// Field values: numbers, texts, booleans, [x, y(, z)], "#RRGGBB", object paths
// from the file's top ("Canvas/Panel/Button", "Row[1]" for the second Row),
// template names and asset names by the field's declared type.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/core/world.h"

namespace eng {

/// Bad data: "FILE: object 'PATH': field 'Type.field': problem".
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Loader {
public:
    explicit Loader(World& world);

    /// Loads (once) and caches content/templates/NAME.json; throws LoadError.
    std::shared_ptr<Prefab> loadTemplate(const std::string& name);
    /// Builds every top-level object of content/scenes/NAME.json, detached.
    std::vector<std::unique_ptr<GameObject>> loadScene(const std::string& name);
    /// Builds objects from JSON already in memory; `file` names it in errors.
    std::vector<std::unique_ptr<GameObject>> build(const nlohmann::json& objects, const std::string& file,
                                                   bool asTemplate);
    /// The scene's file as read, kept for the one build of it that comes next,
    /// so a look into a scene before it loads costs no second read. Throws LoadError.
    std::shared_ptr<const nlohmann::json> sceneDocument(const std::string& name);
    /// The scene, replacing the running one at the end of the frames it takes.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    /// Registers the "template" asset kind with the world, so fields can name templates.
    static void install(World& world);

    static nlohmann::json readJson(const std::filesystem::path& path);
    /// A scene's name is a file name in content/scenes: letters, digits, '_', '-',
    /// '.' and spaces, not starting with '.'; never a path.
    static bool isSceneName(const std::string& name);
    std::filesystem::path scenePath(const std::string& name) const;
    std::filesystem::path templatePath(const std::string& name) const;

private:
    World& world_;
};

}  // namespace eng
