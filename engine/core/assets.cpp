/*
 * Finds assets by kind and name in a cache first and calls the kind's loader on a miss. Since the
 * cache holds shared pointers, clearing or replacing an entry leaves assets that callers still
 * hold alive.
 */
#include "engine/core/assets.h"

#include <cstdlib>

namespace eng {

// A later loader for the same kind replaces the earlier one.
void Assets::registerLoader(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

bool Assets::hasLoader(const std::string& kind) const { return loaders_.count(kind) > 0; }

const Assets::Loader* Assets::findLoader(const std::string& kind) const {
    auto it = loaders_.find(kind);
    return it == loaders_.end() ? nullptr : &it->second;
}

std::shared_ptr<const void> Assets::get(const std::string& kind, const std::string& name) {
    if (auto it = cache_.find(KeyLess::View{kind, name}); it != cache_.end()) return it->second;
    auto lit = loaders_.find(kind);
    if (lit == loaders_.end()) throw std::runtime_error("no loader for assets of kind '" + kind + "'");
    // Only a success is cached: after a null or a throw, the next get() runs the loader again.
    auto asset = lit->second(name);
    if (!asset) throw std::runtime_error("no " + kind + " named '" + name + "'");
    cache_[std::make_pair(kind, name)] = asset;
    return asset;
}

void Assets::put(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset) {
    cache_[std::make_pair(kind, name)] = std::move(asset);
}

std::shared_ptr<const void> Assets::take(const std::string& kind, const std::string& name) {
    auto it = cache_.find(KeyLess::View{kind, name});
    if (it == cache_.end()) return nullptr;
    // Moved out before the erase, which destroys the entry.
    auto asset = std::move(it->second);
    cache_.erase(it);
    return asset;
}

std::filesystem::path defaultContentDir() {
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("TRAPLINE_CONTENT"); env && *env) return env;
#ifdef TRAPLINE_SOURCE_DIR
    return std::filesystem::path(TRAPLINE_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

}  // namespace eng
