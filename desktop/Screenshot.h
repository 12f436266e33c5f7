// Pictures of the running scene without a window: the scene is drawn by the same
// SdlRenderer code onto SDL's software renderer over a memory surface, read back as
// RGBA and written as PNG with stb_image_write. Needs no display and no SDL_Init.
// The OpenGL ES 2 picture draws on Mesa through EGL instead, also without a display.
#pragma once

#include "desktop/Result.h"
#include "desktop/host/DesktopHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top

    // The pixel at column x, row y from the top (RGBA); all zero outside.
    std::uint32_t at(int x, int y) const;
};

// Draws the running scene stretched over width x height pixels, and over it the host's
// notices when given.
Result<Picture> RenderScenePicture(int width, int height, const std::vector<HostNotice>* hostOverlay = nullptr);
// The same through the OpenGL ES 2 renderer on an EGL pbuffer (the phone's drawing).
Result<Picture> RenderScenePictureGles2(int width, int height, const std::vector<HostNotice>* hostOverlay = nullptr);

Result<> WritePng(const std::string& path, const Picture& picture);

} // namespace desktop
