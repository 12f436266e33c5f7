// Checks and splits the relative names that content files give one another.
#include "engine/resources/ContentPath.h"

namespace zen {

bool isPlainRelativeName(std::string_view name)
{
    // An embedded NUL is refused because file functions that take C strings would stop there and
    // open a different name than the one checked.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The loop runs while start equals the size too, so a trailing slash yields an empty last
    // part: "EXP/" is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string folderOf(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool pathEndsWithName(std::string_view fullPath, std::string_view name)
{
    if (name.empty() || fullPath.size() < name.size() || !fullPath.ends_with(name)) {
        return false;
    }
    // The match must begin at a part boundary: "a.png" matches "ui/a.png" but not "ui/ba.png".
    return fullPath.size() == name.size() || fullPath[fullPath.size() - name.size() - 1] == '/';
}

std::string replaceExtension(std::string_view path, std::string_view extension)
{
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "v1.2/atlas" with ".png" becomes
    // "v1.2/atlas.png" and not "v1.png".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        dot = path.size();
    }
    return std::string(path.substr(0, dot)) + std::string(extension);
}

} // namespace zen
