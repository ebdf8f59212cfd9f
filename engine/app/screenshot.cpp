#include "engine/app/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace eng {

bool saveScreenshot(World& world, const std::string& path) {
    Renderer* r = world.system<Renderer>();
    std::unique_ptr<Renderer> own;
    if (!r) {
        own = std::make_unique<Renderer>();
        r = own.get();
    }
    SDL_Surface* s = r->drawOffscreen(world);
    if (!s) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        log::error("cannot write the screenshot " + path + ": " + IMG_GetError());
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
