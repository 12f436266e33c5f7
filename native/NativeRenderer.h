// The renderer the library draws with on the app's GL context.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace native {

// For the context current on the calling thread.
std::unique_ptr<zen::Renderer> MakeNativeRenderer();

} // namespace native
