#pragma once
// Named assets (sprites, clips, fonts, skeletons, templates) loaded on first
// use by loaders that each subsystem registers for its kind, then cached.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

template <class T>
struct AssetKind;

class Assets {
public:
    using Loader = std::function<std::shared_ptr<const void>(const std::string& name)>;

    /// Folder of authored content (content/ of the repository by default).
    std::filesystem::path contentDir;

    void registerLoader(const std::string& kind, Loader loader);
    bool hasLoader(const std::string& kind) const;
    /// The loader of `kind`, or null (to wrap it with another).
    const Loader* findLoader(const std::string& kind) const;
    /// Loads or returns the cached asset; throws std::runtime_error naming kind and name.
    std::shared_ptr<const void> get(const std::string& kind, const std::string& name);
    template <class T>
    std::shared_ptr<const T> get(const std::string& name) {
        return std::static_pointer_cast<const T>(get(AssetKind<T>::name, name));
    }
    /// Puts an asset in the cache directly (generated or test assets).
    void put(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset);
    void clearCache() { cache_.clear(); }

private:
    std::map<std::string, Loader> loaders_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache_;
};

/// The repository's content folder: $TRAPLINE_CONTENT, else the source tree's.
std::filesystem::path defaultContentDir();

}  // namespace eng
