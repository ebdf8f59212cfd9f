#include "engine/render/render_path.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace eng {

bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Hardware drivers may name LLVM too ("radeonsi, LLVM 15"): only the CPU rasterisers' own names count.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe",
                             "gdi generic", "basic render driver"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

bool gpuDevicePresent() {
    const std::string_view platform = SDL_GetPlatform();
    if (platform != "Linux") return true;  // phones and other desktops: assume one, the probe decides
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
        if (std::filesystem::exists(node, ec)) return true;
    return false;
}

}  // namespace eng
