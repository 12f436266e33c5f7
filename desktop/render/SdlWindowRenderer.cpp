// The SDL renderer's window side: an SDL_Renderer on the window (accelerated with
// vertical sync where the driver has them), and pictures drawn by the same renderer
// code on SDL's software renderer over a memory surface, which needs no display and
// no SDL_Init.
#include "desktop/HostOverlay.h"
#include "desktop/render/WindowRenderer.h"
#include "engine/director/Director.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <memory>

namespace desktop {

namespace {

class SdlWindowRenderer final : public WindowRenderer {
public:
    Uint32 windowFlags() override { return 0; }

    Result<> open(SDL_Window* window) override
    {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer)
            return Failure{SDL_GetError()};
        SDL_RendererInfo info{};
        m_Vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        m_Renderer = std::make_unique<zen::SdlRenderer>(renderer, zen::Director::instance().getWinSize());
        return {};
    }

    bool outputSize(int& width, int& height) const override
    {
        return m_Renderer && SDL_GetRendererOutputSize(m_Renderer->sdl(), &width, &height) == 0;
    }

    // The renderer reads the output's size as each frame begins.
    void fitOutput(int, int) override { }
    zen::Renderer& renderer() override { return *m_Renderer; }
    void present() override { SDL_RenderPresent(m_Renderer->sdl()); }
    bool hasVsync() const override { return m_Vsync; }

private:
    std::unique_ptr<zen::SdlRenderer> m_Renderer;
    bool m_Vsync = false;
};

std::unique_ptr<WindowRenderer> MakeSdlWindowRenderer()
{
    return std::make_unique<SdlWindowRenderer>();
}

Result<Picture> RenderSdlPicture(int width, int height, const std::vector<HostNotice>* hostOverlay)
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
        zen::SdlRenderer renderer(software, zen::Director::instance().getWinSize());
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

} // namespace

const WindowRendererKind kSdlWindowRenderer{"sdl", MakeSdlWindowRenderer, RenderSdlPicture};

} // namespace desktop
