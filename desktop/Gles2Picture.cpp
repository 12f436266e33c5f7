/*
 * Draws the director's current scene once through the OpenGL ES 2 renderer on an EGL context of
 * the asked size, then reads the pixels back. Anything that stops it comes back as a message, and
 * a build without the renderer only ever refuses.
 */
#include "desktop/Screenshot.h"

#include "desktop/HostOverlay.h"

#include "engine/director/Director.h"

#ifdef ZESTORA_HAVE_GLES2
#include "desktop/egl/EglContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#endif

namespace desktop {

Result<Picture> RenderScenePictureGles2(int width, int height, const std::vector<HostNotice>* hostOverlay)
{
#ifdef ZESTORA_HAVE_GLES2
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::create(width, height, error);
    if (!context)
        return Failure{error};
    // The renderer (and every texture it made) goes while its context is current.
    zen::Gles2Renderer renderer(zen::Director::instance().getWinSize());
    renderer.setViewport(width, height);
    {
        HostOverlay overlay; // its textures go before the renderer
        // A null hostOverlay becomes an empty list: the scene alone.
        overlay.drawScene(renderer, hostOverlay ? *hostOverlay : std::vector<HostNotice>{}, width, height);
    }
    // Asked after the drawing and before the read, so an error gives a message, not a picture.
    if (!renderer.error().empty())
        return Failure{"the OpenGL ES 2 renderer cannot draw: " + renderer.error()};
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba = context->readPixels();
    return picture;
#else
    (void)width;
    (void)height;
    (void)hostOverlay;
    return Failure{"this build has no OpenGL ES 2 renderer"};
#endif
}

} // namespace desktop
