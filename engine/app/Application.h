// The application shell's base: the game derives from it and is told when it has
// launched, when it goes to the background and when it comes back. A front end (the
// desktop, the headless stage) owns the object and makes these calls on the main thread.
#pragma once

namespace zen {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // True while an application object exists (a front end made one).
    static bool exists();
    // The one application object; only while exists().
    static Application& instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace zen
