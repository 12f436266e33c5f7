// The OpenGL ES 2 renderer's window side (the phone's drawing code on the desktop): an
// ES 2 context SDL makes for the window through EGL, as on a phone, and pictures drawn
// on Mesa through an EGL pbuffer, without a display. Built only with ZESTORA_GLES2.
#include "desktop/HostOverlay.h"
#include "desktop/egl/EglContext.h"
#include "desktop/render/WindowRenderer.h"
#include "engine/director/Director.h"
#include "engine/render/gles2/Gles2Renderer.h"

#include <memory>

namespace desktop {

namespace {

class Gles2WindowRenderer final : public WindowRenderer {
public:
    ~Gles2WindowRenderer() override
    {
        m_Renderer.reset(); // its GL objects go while their context is current
        if (m_Context)
            SDL_GL_DeleteContext(m_Context);
    }

    Uint32 windowFlags() override
    {
        // The renderer calls libGLESv2 directly: the context must come from EGL, as on
        // a phone, not from GLX.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        return SDL_WINDOW_OPENGL;
    }

    Result<> open(SDL_Window* window) override
    {
        m_Context = SDL_GL_CreateContext(window);
        if (!m_Context)
            return Failure{std::string("no OpenGL ES 2 context: ") + SDL_GetError()};
        m_Window = window;
        m_Vsync = SDL_GL_SetSwapInterval(1) == 0;
        m_Renderer = std::make_unique<zen::Gles2Renderer>(zen::Director::instance().getWinSize());
        return {};
    }

    bool outputSize(int& width, int& height) const override
    {
        if (!m_Window)
            return false;
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
        return width > 0 && height > 0;
    }

    void fitOutput(int width, int height) override { m_Renderer->setViewport(width, height); }
    zen::Renderer& renderer() override { return *m_Renderer; }
    void present() override { SDL_GL_SwapWindow(m_Window); }
    bool hasVsync() const override { return m_Vsync; }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::unique_ptr<zen::Gles2Renderer> m_Renderer;
    bool m_Vsync = false;
};

std::unique_ptr<WindowRenderer> MakeGles2WindowRenderer()
{
    return std::make_unique<Gles2WindowRenderer>();
}

Result<Picture> RenderGles2Picture(int width, int height, const std::vector<HostNotice>* hostOverlay)
{
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::create(width, height, error);
    if (!context)
        return Failure{error};
    // The renderer (and every texture it made) goes while its context is current.
    zen::Gles2Renderer renderer(zen::Director::instance().getWinSize());
    renderer.setViewport(width, height);
    {
        HostOverlay overlay; // its textures go before the renderer
        overlay.drawScene(renderer, hostOverlay ? *hostOverlay : std::vector<HostNotice>{}, width, height);
    }
    if (!renderer.error().empty())
        return Failure{"the OpenGL ES 2 renderer cannot draw: " + renderer.error()};
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba = context->readPixels();
    return picture;
}

} // namespace

const WindowRendererKind kGles2WindowRenderer{"gles2", MakeGles2WindowRenderer, RenderGles2Picture};

} // namespace desktop
