// The renderer the library draws with on the app's GL context: the engine's OpenGL ES 2
// back end, or nothing where the library is built without it.
#pragma once

#include "native/NativeGame.h"

#include <memory>

namespace native {

// For the context current on the calling thread; null when the library cannot draw.
std::unique_ptr<ViewRenderer> MakeNativeRenderer();

} // namespace native
