#include "desktop/Screenshot.h"

#include "desktop/HostOverlay.h"
#include "desktop/SdlRenderer.h"
#include "engine/director/Director.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace desktop {

Result<Picture> RenderScenePicture(int width, int height, const std::vector<HostNotice>* hostOverlay)
{
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface)
        return Failure{std::string("cannot make a picture surface: ") + SDL_GetError()};
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
    if (!software)
        return Failure{std::string("cannot make a software renderer: ") + SDL_GetError()};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    {
        // The renderer (and every texture made on it) goes before its surface.
        SdlRenderer renderer(software, zen::Director::instance().getWinSize());
        HostOverlay overlay;
        overlay.drawScene(renderer, hostOverlay ? *hostOverlay : std::vector<HostNotice>{}, width, height);
        if (SDL_RenderReadPixels(software, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0)
            return Failure{std::string("cannot read the picture back: ") + SDL_GetError()};
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba = std::move(rgba);
    return picture;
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
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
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
