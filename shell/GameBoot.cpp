#include "shell/GameBoot.h"

#include "app/GameApp.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/resources/TextureCache.h"

namespace shell {

std::unique_ptr<GameApp> BootGame(BootOptions options)
{
    SeedGameRand(options.seed);
    zen::Director& director = zen::Director::instance();
    director.reset();
    zen::TextureCache::instance().setKeepPixels(options.keepPixels);
    zen::AudioPlayer::setInstance(std::move(options.audio));
    if (options.viewSize) {
        director.setOpenGLView(zen::GLView::create("Zestora"));
        director.getOpenGLView()->setFrameSize(options.viewSize->width, options.viewSize->height);
    }
    auto app = std::make_unique<GameApp>();
    if (!app->applicationDidFinishLaunching())
        return nullptr;
    return app;
}

} // namespace shell
