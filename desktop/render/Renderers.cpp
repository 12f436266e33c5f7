/*
 * Keeps the renderer choices in one constant table that the lookup, the list of names and the
 * refusal message all read.
 */
#include "desktop/render/Renderers.h"

#include "shell/CommandLine.h"

#include <array>

namespace desktop {

namespace {

#ifdef ZESTORA_HAVE_GLES2
constexpr bool kHaveGles2 = true;
#else
constexpr bool kHaveGles2 = false;
#endif

// Row order matters, as the first is the default; an unbuilt renderer keeps its row so its name is
// still recognised.
constexpr std::array kRenderers{
    RendererChoice{"sdl", "SDL's renderer", true},
    RendererChoice{"gles2", "OpenGL ES 2 renderer", kHaveGles2},
};

} // namespace

std::span<const RendererChoice> Renderers()
{
    return kRenderers;
}

const RendererChoice& DefaultRenderer()
{
    return kRenderers.front();
}

const RendererChoice* FindRenderer(std::string_view name)
{
    for (const RendererChoice& choice : kRenderers) {
        if (choice.name == name)
            return &choice;
    }
    return nullptr;
}

std::string RendererNames()
{
    std::string names;
    for (std::size_t i = 0; i < kRenderers.size(); ++i) {
        // With two rows, i = 1 is already the last, giving "sdl or gles2"; a third would put a
        // comma before the second.
        if (i > 0)
            names += i + 1 == kRenderers.size() ? " or " : ", ";
        names += kRenderers[i].name;
    }
    return names;
}

std::string RefuseRenderer(std::string_view name)
{
    const RendererChoice* choice = FindRenderer(name);
    if (!choice)
        return shell::InQuotes(name) + " is not a renderer (" + RendererNames() + ")";
    // Without GLES2, "gles2" is found but refused here.
    if (!choice->built)
        return "this build has no " + std::string(choice->about);
    return {};
}

} // namespace desktop
