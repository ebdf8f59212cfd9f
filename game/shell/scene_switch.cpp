#include "game/shell/scene_switch.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/loader.h"

namespace shell {

std::shared_ptr<eng::SceneLoad> beginSceneLoad(eng::World& world, const std::string& name) {
    eng::Loader loader(world);
    // A scene that is not shipped (or a name that climbs out of the folder) is
    // logged and skipped, so the running scene stays rather than the run ending.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    if (!plain || !std::filesystem::is_regular_file(loader.scenePath(name))) {
        eng::log::error("Scene '" + name + "' is not in the content; staying in '" + world.sceneName() + "'");
        return nullptr;
    }
    return loader.loadSceneAsync(name);
}

}  // namespace shell
