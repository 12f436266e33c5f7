#include "desktop/DataPaths.h"

#include "desktop/WindowModule.h"
#include "engine/io/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::vector<std::string> ContentSearchPaths(const std::string& givenDir, std::string& warning)
{
    // The folder given comes first, so that it can replace any single file, and the
    // built-in content and assets after it fill in whatever it does not have.
    std::vector<std::string> paths;
    if (!givenDir.empty()) {
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(givenDir, error);
        // If the path cannot be made absolute it is kept as given; either way it goes in without a
        // check that the folder exists.
        paths.push_back((error ? std::filesystem::path(givenDir) : full).lexically_normal().string());
    }
    std::vector<std::string> builtIn = BuiltInContentPaths();
    if (builtIn.empty() && paths.empty())
        warning = "no content folder found (build the zestora_content target or pass --content-dir)";
    paths.insert(paths.end(), builtIn.begin(), builtIn.end());
    return paths;
}

std::vector<std::string> BuiltInContentPaths()
{
    std::vector<std::filesystem::path> candidates;
    const std::string exe = zen::FileUtils::executableDirectory();
    if (!exe.empty()) {
        candidates.push_back(std::filesystem::path(exe) / "content");
        candidates.push_back(std::filesystem::path(exe) / ".." / "share" / "zestora" / "content");
    }
#ifdef ZESTORA_BUILD_CONTENT_DIR
    candidates.emplace_back(ZESTORA_BUILD_CONTENT_DIR);
#endif
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!IsFolder(candidates[i]))
            continue;
        std::vector<std::string> paths{candidates[i].lexically_normal().string()};
#ifdef ZESTORA_BUILD_ASSETS_DIR
        // Only the build tree keeps assets apart from the generated content.
        if (i + 1 == candidates.size() && IsFolder(ZESTORA_BUILD_ASSETS_DIR))
            paths.emplace_back(ZESTORA_BUILD_ASSETS_DIR);
#endif
        return paths;
    }
    return {};
}

#if defined(_WIN32) || defined(__APPLE__)
std::string DefaultDataDir()
{
    // The system's own folder for an application's preferences: SDL knows where it is.
    const Result<const WindowBackEnds*> backEnds = LoadWindowBackEnds();
    return backEnds ? (*backEnds)->preferenceFolder() : std::string();
}
#else
std::string DefaultDataDir()
{
    // The folder SDL's preference path names on these systems (the game has always
    // kept its data there), found without loading SDL: $XDG_DATA_HOME, else
    // ~/.local/share, then brimlake/zestora/.
    // An empty or relative $XDG_DATA_HOME counts as unset, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const bool useXdg = xdg && xdg[0] == '/';
    if (!useXdg && !(home && home[0] != '\0'))
        return {};
    std::string folder = useXdg ? xdg : home;
    if (folder.back() != '/')
        folder += '/';
    folder += useXdg ? "brimlake/zestora/" : ".local/share/brimlake/zestora/";
    // Every folder on the way is made when missing, the environment's own among them.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return {};
    }
    return folder;
}
#endif

} // namespace desktop
