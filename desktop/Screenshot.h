// Pictures of the running scene without a window, drawn by any renderer of
// desktop/render/Renderers.h (SDL's on its software renderer over a memory surface,
// OpenGL ES 2 on Mesa through EGL; neither needs a display), read back as RGBA and
// written as PNG with stb_image_write.
#pragma once

#include "desktop/Result.h"
#include "desktop/host/DesktopHost.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top

    // The pixel at column x, row y from the top (RGBA); all zero outside.
    std::uint32_t at(int x, int y) const;
};

// Draws the running scene with the named renderer stretched over width x height
// pixels, and over it the host's notices when given; fails when this build has no
// such renderer.
Result<Picture> RenderScenePicture(std::string_view renderer, int width, int height,
                                   const std::vector<HostNotice>* hostOverlay = nullptr);

Result<> WritePng(const std::string& path, const Picture& picture);

} // namespace desktop
