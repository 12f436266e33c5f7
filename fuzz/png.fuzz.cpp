// Fuzz target: image files through the decoder the game uses, both ways it is asked:
// the size alone (content sizes) and the pixels (the desktop's textures). The two
// must agree on every image both accept.
#include "engine/resources/TextureCache.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sized = zen::readImageSize(data, size);
    const auto decoded = zen::decodeImageRGBA(data, size);
    if (sized && decoded && (sized->width != decoded->width || sized->height != decoded->height))
        __builtin_trap();
    if (decoded && decoded->rgba.size() != static_cast<std::size_t>(decoded->width) * decoded->height * 4)
        __builtin_trap();
    return 0;
}
