// The game's application object: sets up the view, the global state and the sound,
// runs the first scene, and follows the app into the background and back.
#pragma once

#include "engine/app/Application.h"

class GameApp : public zen::Application {
public:
    GameApp() = default;
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
