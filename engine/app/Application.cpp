/*
 * Keeps a process-wide pointer to the application object constructed last, and clears it when that
 * same object is destroyed.
 */
#include "engine/app/Application.h"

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
    // An older object destroyed after a newer one has registered must not clear the newer one's
    // pointer.
    if (g_Application == this) {
        g_Application = nullptr;
    }
}

Application* Application::getInstance()
{
    return g_Application;
}

} // namespace zen
