#include "native/NativeRenderer.h"

namespace native {

std::unique_ptr<zen::Renderer> MakeNativeRenderer()
{
    return std::make_unique<zen::NullRenderer>();
}

} // namespace native
