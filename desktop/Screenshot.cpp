/*
 * Draws the running scene with a renderer looked up by name, and turns an RGBA picture into a PNG
 * file. The two halves share only the Picture: RenderScenePicture returns one, and WritePng
 * encodes one into a byte vector through AppendBytes, then passes the vector to WriteBytes.
 * Failures come back as messages, and errno carries the reason from WriteBytes to WritePng.
 */
#include "desktop/Screenshot.h"

#include "desktop/render/Renderers.h"
#include "desktop/render/WindowRenderer.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace desktop {

Result<Picture> RenderScenePicture(std::string_view renderer, int width, int height,
                                   const std::vector<HostNotice>* hostOverlay)
{
    const WindowRendererKind* kind = FindWindowRenderer(renderer);
    if (!kind) {
        const std::string refused = RefuseRenderer(renderer);
        // An empty refusal gives no reason to pass on, so a general message naming the renderer
        // takes its place.
        return Failure{refused.empty() ? "the window module has no " + std::string(renderer) + " renderer" : refused};
    }
    return kind->picture(width, height, hostOverlay);
}

namespace {

void AppendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// The PNG writer does not look at what its own file writes return, so the picture is
// encoded in memory and written here, every step checked: a full disk is a failure.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The flush pushes buffered bytes out here, so an error that shows only then still counts as a
    // failed write.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // fclose may change errno, so the write's own reason is kept and put back; when only the close
    // fails, its errno stands.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        errno = writeError;
    return written && closed;
}

} // namespace

Result<> WritePng(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> bytes;
    // Rows are packed at four bytes a pixel: a 2 x 3 picture needs 24 bytes in rgba, 8 from one
    // row to the next.
    if (picture.rgba.empty() ||
        !stbi_write_png_to_func(&AppendBytes, &bytes, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4)) {
        return Failure{"cannot make the picture '" + path + "'"};
    }
    if (!WriteBytes(path, bytes))
        return Failure{"cannot write the picture '" + path + "': " + std::strerror(errno)};
    return {};
}

} // namespace desktop
