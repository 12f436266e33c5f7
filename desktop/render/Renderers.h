// The renderers a window and a screenshot can draw with, by the name --renderer takes:
// the one list the options, their help, the launcher and the screenshots read.
//
// Where a new renderer goes: its drawing code, a zen::Renderer, beside the others under
// engine/render/<name>/ (sdl/, gles2/), with no window of its own; its window and
// picture back end, a WindowRenderer, in desktop/render/ beside SdlWindowRenderer.cpp
// and Gles2WindowRenderer.cpp; a row in kRenderers below, and its maker beside the
// others in desktop/render/WindowRenderers.cpp (a test holds the two lists together).
// Needs no window: read by the program before the window module is loaded.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace desktop {

struct RendererChoice {
    std::string_view name; // as --renderer takes it
    std::string_view about; // what it is, for messages
    bool built; // this build has it
};

// Every renderer, the default first.
std::span<const RendererChoice> Renderers();
const RendererChoice& DefaultRenderer();
// The renderer of that name, or null.
const RendererChoice* FindRenderer(std::string_view name);
// "sdl or gles2": the names, for a message.
std::string RendererNames();
// Why --renderer cannot take `name` in this build ("" when it can).
std::string RefuseRenderer(std::string_view name);

} // namespace desktop
