#include "desktop/render/WindowRenderer.h"

#include <array>

namespace desktop {

namespace {

// Every renderer of desktop/render/Renderers.h that this build has, in its order.
#ifdef ZESTORA_HAVE_GLES2
constexpr std::array kKinds{&kSdlWindowRenderer, &kGles2WindowRenderer};
#else
constexpr std::array kKinds{&kSdlWindowRenderer};
#endif

} // namespace

std::span<const WindowRendererKind* const> WindowRendererKinds()
{
    return kKinds;
}

const WindowRendererKind* FindWindowRenderer(std::string_view name)
{
    for (const WindowRendererKind* kind : kKinds) {
        if (kind->name == name)
            return kind;
    }
    return nullptr;
}

} // namespace desktop
