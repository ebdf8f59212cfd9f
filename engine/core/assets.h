#pragma once
// Named assets (sprites, clips, fonts, skeletons, templates) loaded on first
// use by loaders that each subsystem registers for its kind, then cached.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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
    /// The cached asset, no longer cached; null when there is none (nothing is loaded).
    std::shared_ptr<const void> take(const std::string& kind, const std::string& name);
    void clearCache() { cache_.clear(); }

private:
    // Looked up by views of kind and name: a cached asset is found without copying them.
    struct KeyLess {
        using is_transparent = void;
        using View = std::pair<std::string_view, std::string_view>;
        static View v(const View& k) { return k; }
        static View v(const std::pair<std::string, std::string>& k) { return {k.first, k.second}; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return v(a) < v(b); }
    };
    std::map<std::string, Loader> loaders_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>, KeyLess> cache_;
};

/// The repository's content folder: $TRAPLINE_CONTENT, else the source tree's.
std::filesystem::path defaultContentDir();

}  // namespace eng
