#pragma once
// One file being turned into objects: first the trees (pass 1), then every
// field (pass 2), so references may point forwards in the file.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/world.h"

namespace eng {

class Loader;

class BuildState : public LoadContext {
public:
    /// Objects one file may hold (template copies count once); far past any level or scene.
    static constexpr size_t kMaxObjects = 10000;

    BuildState(World& world, Loader& loader, std::string file, bool asTemplate);

    /// Pass 1 for one top-level object.
    void buildRoot(const nlohmann::json& obj);
    /// Builds the next root as the scene object at `scenePath` (an object built
    /// when first shown): paths under it name the new tree, other paths the world.
    void placeAt(std::string scenePath) { scenePath_ = std::move(scenePath); }
    /// Pass 2: every recorded field; throws LoadError.
    void assignFields();
    std::vector<std::unique_ptr<GameObject>> takeRoots() { return std::move(roots_); }
    size_t objectCount() const { return objects_; }

    GameObject* resolveObject(const std::string& path) override;
    GameObject* currentObject() override { return current_; }
    std::shared_ptr<Prefab> resolveTemplate(const std::string& name) override;
    std::shared_ptr<const void> resolveAsset(const std::string& kind, const std::string& name) override;

    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const;

private:
    struct PendingField {
        Component* component;
        std::string objectPath;
        std::string key;
        const nlohmann::json* value;
    };
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& obj, const std::string& path, Transform* parent);
    void readObjectKeys(GameObject& o, const nlohmann::json& obj, const std::string& path, bool isCopy);
    void addComponents(GameObject& o, const nlohmann::json& list, const std::string& path);
    std::shared_ptr<Prefab> templateForCopy(const std::string& name);
    void recordFields(Component& c, const nlohmann::json& fields, const std::string& path, bool skipMeta);

    World& world_;
    Loader& loader_;
    std::string file_;
    bool asTemplate_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<PendingField> pending_;
    GameObject* current_ = nullptr;
    std::string scenePath_;
    size_t objects_ = 0;
};

}  // namespace eng
