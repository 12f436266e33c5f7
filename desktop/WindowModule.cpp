#include "desktop/WindowModule.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <dlfcn.h>

#include <filesystem>

// Defined when the back ends are linked into the program itself (tests, benchmarks);
// null in the zestora binary, which loads them from the module.
extern "C" const desktop::WindowBackEnds* zestora_window_back_ends() __attribute__((weak));

namespace desktop {

namespace {

// The module takes the engine from this binary, which the linker fills only with what
// the binary itself calls: what only the module calls is named here so it is kept.
[[gnu::used]] void (*const kKeptForTheModule[])(zen::LogLevel, const std::string&) = {&zen::log};

constexpr const char* kModuleName = "libzestora_window.so";

Result<const WindowBackEnds*> LoadModule()
{
    if (zestora_window_back_ends)
        return zestora_window_back_ends();
    const std::string exe = zen::FileUtils::executableDirectory();
    if (exe.empty())
        return Failure{"cannot find the window module: the program's own folder is unknown"};
    const std::filesystem::path candidates[] = {
        std::filesystem::path(exe) / kModuleName,
        std::filesystem::path(exe) / ".." / "lib" / "zestora" / kModuleName,
    };
    std::string tried;
    for (const std::filesystem::path& path : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            tried += (tried.empty() ? "" : ", ") + path.lexically_normal().string();
            continue;
        }
        // Every symbol at once: a library missing shows here, not halfway through a frame.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            return Failure{std::string("cannot load the window, sound and picture back ends (") +
                           (why ? why : path.string()) + "); --headless needs none of them"};
        }
        using Entry = const WindowBackEnds* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, "zestora_window_back_ends"));
        if (!entry)
            return Failure{path.string() + " is not zestora's window module"};
        return entry(); // kept loaded until the process ends: SDL's threads may run in it
    }
    return Failure{"this zestora has no window, sound or pictures (no " + tried +
                   "); --headless runs without them"};
}

} // namespace

Result<const WindowBackEnds*> LoadWindowBackEnds()
{
    static const Result<const WindowBackEnds*> loaded = LoadModule();
    return loaded;
}

} // namespace desktop
