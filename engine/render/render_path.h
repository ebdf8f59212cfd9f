#pragma once
// How a window is drawn: on the GPU through SDL's accelerated renderer, or by
// SDL's software renderer straight into the window's pixels. Without a GPU the
// accelerated renderer is OpenGL on a software rasteriser, which costs several
// times what the software renderer does, so "auto" takes the GPU only when the
// GL driver is real hardware.
#include <array>
#include <string_view>

#include "engine/core/named_enum.h"

namespace eng {

enum class RenderPath { Auto, Gpu, Software };

template <>
struct EnumNames<RenderPath> {
    static constexpr std::array names{"auto", "gpu", "software"};
};

/// The store key a player's choice of renderer lives under ("auto", "gpu" or "software").
inline constexpr const char* kRendererSetting = "Renderer";

/// `glRenderer` (GL_RENDERER) names a rasteriser that runs on the CPU
/// (llvmpipe, softpipe, swrast, SwiftShader, ...).
bool isSoftwareRasterizer(std::string_view glRenderer);

/// The system shows a GPU device to draw with. False only where that is known
/// for certain (a Linux desktop without DRM or NVIDIA device nodes), so that no
/// GL context is made just to find its driver is a software one.
bool gpuDevicePresent();

}  // namespace eng
