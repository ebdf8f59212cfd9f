#pragma once
// Starting an asynchronous scene load from game code.
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace shell {
/// Begins loading content/scenes/NAME.json; null (after logging) when there is no such scene.
std::shared_ptr<eng::SceneLoad> beginSceneLoad(eng::World& world, const std::string& name);
}  // namespace shell
