// A renderer's window side: what a window (desktop/GameWindow.h) and a screenshot need
// of a renderer beyond drawing quads. The window asks for its flags before SDL makes
// it, then opens the renderer on it, and every frame fits the output, draws through
// renderer() and presents. One of these per renderer of desktop/render/Renderers.h,
// made through the window module's table (WindowRenderers.cpp).
// Depends on SDL2 (the window), the engine's render interface and the pictures.
#pragma once

#include "desktop/Result.h"
#include "desktop/Screenshot.h"
#include "desktop/host/DesktopHost.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace desktop {

class WindowRenderer {
public:
    virtual ~WindowRenderer() = default;

    // The flags SDL_CreateWindow needs for this renderer, with any hint or attribute
    // set first (asked once, just before the window is made).
    virtual Uint32 windowFlags() = 0;
    // Starts drawing on the window; fails with the reason.
    virtual Result<> open(SDL_Window* window) = 0;
    // The drawable's size in pixels; false when there is none yet.
    virtual bool outputSize(int& width, int& height) const = 0;
    // The drawable is width x height pixels for the frame about to be drawn.
    virtual void fitOutput(int width, int height) = 0;
    virtual zen::Renderer& renderer() = 0;
    virtual void present() = 0;
    // Presenting waits for the display's refresh.
    virtual bool hasVsync() const = 0;
};

struct WindowRendererKind {
    std::string_view name; // a name of desktop/render/Renderers.h
    std::unique_ptr<WindowRenderer> (*make)();
    // The running scene stretched over width x height pixels, and over it the host's
    // notices when given, without a window.
    Result<Picture> (*picture)(int width, int height, const std::vector<HostNotice>* hostOverlay);
};

// The window module's kinds, one per renderer this build has.
std::span<const WindowRendererKind* const> WindowRendererKinds();
// The kind of that name; null when this build has no such renderer.
const WindowRendererKind* FindWindowRenderer(std::string_view name);

// Each back end's kind (desktop/render/<Name>WindowRenderer.cpp).
extern const WindowRendererKind kSdlWindowRenderer;
extern const WindowRendererKind kGles2WindowRenderer;

} // namespace desktop
