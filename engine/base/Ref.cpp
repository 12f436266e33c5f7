#include "engine/base/Ref.h"

#include <cassert>

namespace zen {

void Ref::release()
{
    assert(m_RefCount > 0);
    if (--m_RefCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain()
{
    // Destructors may autorelease more objects (a node releasing its children);
    // keep going until the pool stays empty.
    while (!m_Objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_Objects);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

} // namespace zen
