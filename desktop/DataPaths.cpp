#include "desktop/DataPaths.h"

#include "engine/io/FileUtils.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string DefaultDataDir()
{
    // The XDG rule: a variable that is empty counts as not set. Left in place, SDL
    // would build "/brimlake/zestora/" at the top of the file system from it.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg)
        ::unsetenv("XDG_DATA_HOME");
    char* path = SDL_GetPrefPath("brimlake", "zestora");
    if (!path)
        return {};
    std::string folder(path);
    SDL_free(path);
    return folder;
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
}

} // namespace desktop
