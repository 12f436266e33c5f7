// The game's application object: sets up the view, the global state and the sound,
// runs the first scene, and follows the app into the background and back.
#pragma once

#include "engine/app/Application.h"

#include <span>

class GameApp : public zen::Application {
public:
    GameApp() = default;
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Content files without which no screen can be shown (the levels' data, the menu's
    // and the play's pictures and numbers, one of each subfolder), relative to the
    // content folder. A host checks them before launching: a game started without them
    // sits on an empty menu.
    static std::span<const char* const> RequiredContent();
};
