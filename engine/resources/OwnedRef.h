// Creation for objects that a cache or a loader keeps for itself: the object starts
// with the holder's one reference and never passes through the autorelease pool, so
// it is freed when the holder lets go, whether or not a frame ever ends (tools and
// benchmarks load content without stepping frames). Depends on base/Ref.
#pragma once

#include "engine/base/Ref.h"

#include <utility>

namespace zen {

// Allocates, runs init(args...), and hands the one reference to the RefPtr; an empty
// RefPtr when init fails.
template <class T, class... Args>
RefPtr<T> makeOwned(Args&&... args)
{
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return {};
    }
    RefPtr<T> owned(object); // retains: two references
    object->release(); // back to the RefPtr's one
    return owned;
}

} // namespace zen
