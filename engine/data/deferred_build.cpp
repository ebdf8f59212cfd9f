/*
 * Builds the contents held as JSON in `source` once, through its own Loader and BuildState, and
 * moves the resulting root's contents into the object that already exists.
 */
#include "engine/data/deferred_build.h"

#include "engine/core/world.h"
#include "engine/data/build_state.h"
#include "engine/data/loader.h"

namespace eng {

void DeferredBuild::build() {
    if (built()) return;
    const nlohmann::json object = std::move(source);
    // With `source` null, built() is true from here on, so a nested call during the build returns
    // at once.
    source = nullptr;
    World& world = gameObject().world();
    Loader loader(world);
    Loader::install(world);
    BuildState state(world, loader, file, false);
    state.placeAt(path);
    state.buildRoot(object);
    state.assignFields();
    auto roots = state.takeRoots();
    world.fillFrom(gameObject(), std::move(roots.front()));
}

TRAPLINE_REGISTER(DeferredBuild) { (void)t; }  // nothing authored: the loader fills it

}  // namespace eng
