/*
 * Sets up an off-screen OpenGL ES 2 context through EGL and reads back what was drawn in it.
 * `create` checks the size and hands over to `init`, which opens a display, picks a configuration,
 * makes the pbuffer and the context, and makes them current. Each step stores its handle in a
 * member as soon as it has one, so the destructor can release a half-built object after a failure.
 * `readPixels` and `rendererName` ask GL about whichever context is current on the calling thread,
 * so this one must be current before they are called.
 */
#include "desktop/egl/EglContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace desktop {

namespace {

// Matches whole words in a space-separated list: a bare `strstr` would also find "EGL_KHR_image"
// inside "EGL_KHR_image_base".
bool HasExtension(const char* list, const char* name)
{
    // `eglQueryString` gives null where EGL cannot list extensions without a display.
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        // The test against `list` comes first, so that `at[-1]` is never read before the start of
        // the string.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// The surfaceless platform needs no X server or Wayland compositor, which CI lacks.
EGLDisplay OpenDisplay()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
                return display;
        }
    }
    // Reached also when the surfaceless display exists but does not initialize.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        return display;
    return EGL_NO_DISPLAY;
}

// `eglGetError` reports on the latest EGL call of this thread and resets the code, so call this
// straight after the failure, before any other EGL call.
std::string EglFailure(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

} // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "a picture needs a positive size";
        return nullptr;
    }
    // The constructor is private, which rules out `std::make_unique`. If `init` fails, the
    // pointer's destructor frees what was made so far.
    std::unique_ptr<EglContext> context(new EglContext);
    if (!context->init(width, height, error))
        return nullptr;
    return context;
}

bool EglContext::init(int width, int height, std::string& error)
{
    m_Display = OpenDisplay();
    if (m_Display == EGL_NO_DISPLAY) {
        error = EglFailure("no EGL display");
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // A call that succeeds can still match nothing, hence the check of `found`. The sizes of 8
    // bits are minimums.
    if (!eglChooseConfig(m_Display, configAttributes, &config, 1, &found) || found < 1) {
        error = EglFailure("no EGL configuration for an ES 2 pbuffer");
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_Surface = eglCreatePbufferSurface(m_Display, config, surfaceAttributes);
    if (m_Surface == EGL_NO_SURFACE) {
        error = EglFailure("cannot make an EGL pbuffer");
        return false;
    }
    // `eglCreateContext` makes a context for the API bound at that moment, so the binding has to
    // come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglFailure("EGL has no OpenGL ES");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_Context == EGL_NO_CONTEXT) {
        error = EglFailure("cannot make an ES 2 context");
        return false;
    }
    m_Width = width;
    m_Height = height;
    if (!makeCurrent()) {
        error = EglFailure("cannot make the ES 2 context current");
        return false;
    }
    return true;
}

EglContext::~EglContext()
{
    if (m_Display == EGL_NO_DISPLAY)
        return;
    // A context that is still current is only marked for deletion, so it is released before being
    // destroyed.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != EGL_NO_CONTEXT)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(m_Display, m_Surface);
    // The display is shared by every context of the process; terminating it here would
    // pull it from under another one still alive, so it stays open until the end.
}

bool EglContext::makeCurrent()
{
    return eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context) == EGL_TRUE;
}

std::vector<std::uint8_t> EglContext::readPixels() const
{
    const std::size_t row = static_cast<std::size_t>(m_Width) * 4;
    std::vector<std::uint8_t> bottomUp(row * m_Height);
    // Rows are packed without padding, as the `row` arithmetic expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> rgba(bottomUp.size());
    // Flips the picture: with a height of 3, output row 0 comes from GL row 2, and row 2 from GL
    // row 0.
    for (int y = 0; y < m_Height; ++y)
        std::memcpy(rgba.data() + y * row, bottomUp.data() + (m_Height - 1 - y) * row, row);
    return rgba;
}

std::string EglContext::rendererName() const
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // `glGetString` gives null on failure, from which a `std::string` must not be built.
    return name ? name : "";
}

} // namespace desktop
