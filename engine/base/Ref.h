// Intrusive reference counting and the autorelease pool.
//
// A new object starts with one reference. `create()` functions hand that reference to
// the pool (autorelease), which drops it at the end of the frame; whoever keeps the
// object (a parent node, an action manager, a RefPtr) retains it first. A node removed
// inside a callback therefore stays alive until the frame ends.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zen {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_RefCount; }
    void release();
    // Gives one reference to the pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_RefCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    unsigned m_RefCount = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object) { m_Objects.push_back(object); }
    // Releases every pooled reference; objects pooled while draining go too.
    void drain();
    std::size_t size() const { return m_Objects.size(); }

private:
    std::vector<Ref*> m_Objects;
};

// Owning handle for code outside the tree that must keep an object past a frame.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object)
        : m_Object(object)
    {
        if (m_Object)
            m_Object->retain();
    }
    RefPtr(const RefPtr& other)
        : RefPtr(other.m_Object)
    {
    }
    RefPtr(RefPtr&& other) noexcept
        : m_Object(std::exchange(other.m_Object, nullptr))
    {
    }
    ~RefPtr()
    {
        if (m_Object)
            m_Object->release();
    }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }

    T* get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    void reset() { RefPtr().swapWith(*this); }

private:
    void swapWith(RefPtr& other) { std::swap(m_Object, other.m_Object); }
    T* m_Object = nullptr;
};

// The usual two-step creation: allocate, run init(args...), hand to the pool.
// Null when init fails (the object is destroyed again).
template <class T, class... Args>
T* create(Args&&... args)
{
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace zen
