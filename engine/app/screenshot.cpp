/*
 * Draws the world off screen and writes the picture as a PNG, either on a direct call or from a
 * shutdown hook when the options name a file.
 */
#include "engine/app/screenshot.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"

namespace eng {

bool saveScreenshot(World& world, const std::string& path) {
    Renderer* r = world.system<Renderer>();
    // Holds a temporary renderer when the world has none. It lives to the end of the function
    // because the surface it drew is still needed for writing.
    std::unique_ptr<Renderer> own;
    if (!r) {
        own = std::make_unique<Renderer>();
        r = own.get();
    }
    SDL_Surface* s = r->drawOffscreen(world);
    if (!s) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to make. The error code is not looked at: if the folder is
    // missing, writing the file fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string problem;
    if (!writePng(s, path, problem)) {
        log::error("cannot write the screenshot " + path + ": " + problem);
        return false;
    }
    log::info("screenshot written to " + path);
    return true;
}

namespace {
const bool kBooted = [] {
    // The last frame, after the run; a screenshot that cannot be written fails the run.
    boot::addShutdownHook(50, "screenshot", [](World& world, const BootOptions& o) {
        if (!o.screenshot.empty() && !saveScreenshot(world, o.screenshot))
            throw std::runtime_error("cannot write the screenshot " + o.screenshot);
    });
    return true;
}();
}  // namespace

}  // namespace eng
