// Which GL drivers count as software rasterisers, so that "auto" draws a window
// in software on them and on the GPU everywhere else.
#include <gtest/gtest.h>

#include "engine/render/render_path.h"

namespace {

TEST(RenderPath, SoftwareRasterisersAreToldFromHardwareDrivers) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        // Hardware, though some name LLVM (their shader compiler).
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"Mali-G78", false},
        {"Adreno (TM) 640", false},
        {"Apple M1", false},
        {"virgl (AMD Radeon RX 580)", false},
        {"", false},  // no GL at all: the SDL renderer's own choice stands
    };
    for (const Case& c : cases) EXPECT_EQ(eng::isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
