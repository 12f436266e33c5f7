/*
 * Publishes the most recently constructed application through one global pointer, which exists()
 * and instance() read.
 */
#include "engine/app/Application.h"

#include <cassert>

namespace zen {

namespace {
Application* g_Application = nullptr;
}

Application::Application()
{
    g_Application = this;
}

Application::~Application()
{
    // An older object destroyed after a newer one was constructed leaves the newer one's pointer
    // in place.
    if (g_Application == this) {
        g_Application = nullptr;
    }
}

bool Application::exists()
{
    return g_Application != nullptr;
}

Application& Application::instance()
{
    assert(g_Application && "no application object");
    return *g_Application;
}

} // namespace zen
