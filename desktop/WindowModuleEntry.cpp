// The window module's side of desktop/WindowModule.h: the windowed run and the calls
// into SDL2, SDL2_mixer, EGL and OpenGL ES 2 that the rest of the desktop makes.
#define SDL_MAIN_HANDLED
#include "desktop/GameRun.h"
#include "desktop/GameWindow.h"
#include "desktop/Options.h"
#include "desktop/Screenshot.h"
#include "desktop/SdlAudio.h"
#include "desktop/WindowModule.h"
#include "engine/director/Director.h"

#include <SDL.h>

namespace desktop {

namespace {

int RunWindowed(const Options& options, const RunHooks& hooks, std::ostream& out, std::ostream& err)
{
    // Declared first, so it goes last: SDL is shut down after the run has ended its
    // audio and dropped its textures.
    GameWindow window;
    if (const Result<> started = window.initVideo(); !started) {
        err << "zestora: " << started.failure().message << "\n";
        return started.failure().exitStatus;
    }
    GameRun run(options, hooks, out, err);
    if (const Result<> prepared = run.prepare(true); !prepared)
        return prepared.failure().exitStatus; // told by the run
    const zen::GLView* view = zen::Director::instance().getOpenGLView();
    const std::string title = view ? view->getViewName() : std::string("Zestora");
    window.useRenderer(options.renderer);
    if (const Result<> opened = window.open(title, options.windowWidth, options.windowHeight, options.fullscreen);
        !opened) {
        err << "zestora: " << opened.failure().message << "\n";
        return opened.failure().exitStatus;
    }
    window.run(run, hooks);
    return run.finish();
}

Result<std::unique_ptr<zen::AudioPlayer>> OpenAudio()
{
    auto opened = SdlAudio::open();
    if (!opened)
        return opened.failure();
    return std::unique_ptr<zen::AudioPlayer>(std::move(*opened));
}

std::string PreferenceFolder()
{
    char* path = SDL_GetPrefPath("brimlake", "zestora");
    if (!path)
        return {};
    std::string folder(path);
    SDL_free(path);
    return folder;
}

const WindowBackEnds kBackEnds{
    RunWindowed, OpenAudio, RenderScenePicture, WritePng, PreferenceFolder,
};

} // namespace

} // namespace desktop

extern "C" const desktop::WindowBackEnds* zestora_window_back_ends()
{
    // SDL is told that main() is ours (it needs no SDL_main of its own here).
    static const bool ready = (SDL_SetMainReady(), true);
    (void)ready;
    return &desktop::kBackEnds;
}
