// The window, the sound device and the pictures: everything of the desktop that stands
// on SDL2, SDL2_mixer, EGL and OpenGL ES 2 lives in a module of its own,
// libzestora_window.so, loaded the first time one of them is asked for. A headless run
// (the bot, a replay, a scene dump, the levels and balance tools) therefore starts
// without those libraries, and runs where they are not installed at all.
//
// The module is looked for beside the executable, then in ../lib/zestora from it (an
// installed layout); never where the environment or the command line would say. A
// program that links the back ends in (the tests, the benchmarks) uses its own copy.
// See docs/architecture.md for why a module of ours rather than SDL loaded by hand.
#pragma once

#include "desktop/Result.h"
#include "desktop/Screenshot.h"
#include "desktop/host/DesktopHost.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zen {
class AudioPlayer;
} // namespace zen

namespace desktop {

struct Options;
struct RunHooks;

// The calls the rest of the desktop makes into the module. Both sides are built from
// this header in one build, so the table needs no version of its own.
struct WindowBackEnds {
    // The whole windowed run (window, loop, teardown); returns the exit status.
    int (*runWindowed)(const Options& options, const RunHooks& hooks, std::ostream& out, std::ostream& err);
    // The sound device's player; fails with the reason when there is no device.
    Result<std::unique_ptr<zen::AudioPlayer>> (*openAudio)();
    // A picture of the running scene by a renderer of desktop/render/Renderers.h.
    Result<Picture> (*renderScenePicture)(std::string_view renderer, int width, int height,
                                          const std::vector<HostNotice>* hostOverlay);
    Result<> (*writePng)(const std::string& path, const Picture& picture);
    // The system's folder for the game's data, where it is not the XDG one ("" if none).
    std::string (*preferenceFolder)();
};

// The back ends, loaded once; a failure says what is missing (the module, or a library
// it needs) and that --headless needs none of it.
Result<const WindowBackEnds*> LoadWindowBackEnds();

} // namespace desktop

// The module's one entry point (C linkage, found with dlsym).
extern "C" const desktop::WindowBackEnds* zestora_window_back_ends();
