/*
 * Adapts the engine's OpenGL ES 2 renderer to the ViewRenderer interface, forwarding viewport
 * changes and context loss to the one renderer it owns; without ZESTORA_HAVE_GLES2 the factory
 * returns null, so a caller must test the result.
 */
#include "native/NativeRenderer.h"

#ifdef ZESTORA_HAVE_GLES2
#include "engine/render/gles2/Gles2Renderer.h"
#endif

namespace native {

#ifdef ZESTORA_HAVE_GLES2
namespace {

class Gles2ViewRenderer final : public ViewRenderer {
public:
    zen::Renderer& renderer() override { return m_Renderer; }
    void setViewport(int width, int height) override { m_Renderer.setViewport(width, height); }
    void contextLost() override { m_Renderer.contextLost(); }

private:
    zen::Gles2Renderer m_Renderer;
};

} // namespace

std::unique_ptr<ViewRenderer> MakeNativeRenderer()
{
    return std::make_unique<Gles2ViewRenderer>();
}
#else
std::unique_ptr<ViewRenderer> MakeNativeRenderer()
{
    return nullptr;
}
#endif

} // namespace native
