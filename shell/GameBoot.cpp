/*
 * Prepares the engine's shared singletons, launches the game on them and feeds it input. The
 * singletons outlive any one GameApp, so BootGame sets the random seed, director, texture and
 * audio state again before each launch. OpenGameFolders has to run before BootGame, and
 * SettingsAsFound before either if the untouched settings are wanted. ApplyInput then routes
 * events through the director that BootGame set up.
 */
#include "shell/GameBoot.h"

#include "app/GameApp.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoredFile.h"

namespace shell {

void OpenGameFolders(std::vector<std::string> contentDirs, const std::string& dataDir)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    files.setSearchPaths(std::move(contentDirs));
    files.setWritablePath(dataDir);
    zen::SettingsStore::instance().open(zen::SettingsStore::fileIn(dataDir));
}

std::optional<std::string> SettingsAsFound(const std::string& dataDir)
{
    std::string bytes;
    if (zen::readStoredFile(zen::SettingsStore::fileIn(dataDir), bytes).outcome != zen::StoredFileRead::Outcome::Read)
        return std::nullopt;
    return bytes;
}

std::unique_ptr<GameApp> BootGame(BootOptions options)
{
    // Seeding comes before the launch, so random draws made while starting already follow the
    // given seed.
    SeedGameRand(options.seed);
    zen::Director& director = zen::Director::instance();
    director.reset();
    zen::TextureCache::instance().setKeepPixels(options.keepPixels);
    zen::AudioPlayer::setInstance(std::move(options.audio));
    // Without a size no view is created here, which is why ApplyInput tests for one before
    // resizing.
    if (options.viewSize) {
        director.setOpenGLView(zen::GLView::create("Zestora"));
        director.getOpenGLView()->setFrameSize(options.viewSize->width, options.viewSize->height);
    }
    auto app = std::make_unique<GameApp>();
    // On failure the app is destroyed on return, but the seed, audio player and director settings
    // made above stay in place.
    if (!app->applicationDidFinishLaunching())
        return nullptr;
    return app;
}

void ApplyInput(const InputEvent& event, GameApp* app)
{
    zen::Director& director = zen::Director::instance();
    zen::EventDispatcher& dispatcher = director.getEventDispatcher();
    switch (event.type) {
    case InputType::View:
        if (zen::GLView* view = director.getOpenGLView())
            view->setFrameSize(event.x, event.y);
        break;
    case InputType::TouchDown: dispatcher.touchBegan({event.x, event.y}); break;
    case InputType::TouchMove: dispatcher.touchMoved({event.x, event.y}); break;
    case InputType::TouchUp: dispatcher.touchEnded({event.x, event.y}); break;
    case InputType::TouchCancel: dispatcher.touchCancelled(); break;
    case InputType::KeyDown: dispatcher.keyPressed(event.key); break;
    case InputType::KeyUp: dispatcher.keyReleased(event.key); break;
    case InputType::Background:
        // Without an app the event is dropped; touches and keys need none, as they go to the
        // dispatcher.
        if (app)
            app->applicationDidEnterBackground();
        break;
    case InputType::Foreground:
        if (app)
            app->applicationWillEnterForeground();
        break;
    }
}

} // namespace shell
