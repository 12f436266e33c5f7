// An OpenGL ES 2 context without a window, for headless pictures and tests: an EGL
// pbuffer surface on Mesa's surfaceless platform (no display server needed), or on the
// default display where that platform is missing. On a machine without a GPU, Mesa
// draws with its software rasterizer.
//
// No SDL here: the desktop binary's `--headless --renderer gles2` and any test (the
// phone library's too) link only this and EGL.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class EglContext {
public:
    // A current ES 2 context drawing into a width x height pbuffer; null with the
    // reason when EGL cannot make one.
    static std::unique_ptr<EglContext> create(int width, int height, std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread.
    bool makeCurrent();
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // The pbuffer's pixels as RGBA, rows from the top (GL reads them from the bottom).
    std::vector<std::uint8_t> readPixels() const;
    // Which driver draws ("llvmpipe", say), for reports.
    std::string rendererName() const;

private:
    EglContext() = default;
    bool init(int width, int height, std::string& error);

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace desktop
