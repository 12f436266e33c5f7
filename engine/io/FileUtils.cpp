// File utilities: search paths, the writable folder and whole-file reads.
//
// Depends on POSIX (stat, readlink of /proc/self/exe) and the C stdio. Paths are byte
// strings handed to the system as they are, so folder names in any encoding work.
// Folder paths are kept with a trailing '/', so callers may append a file name.
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace zen {

namespace {

std::string asFolder(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

bool isAbsolute(const std::string& name)
{
    return !name.empty() && name.front() == '/';
}

bool isRegularFile(const std::string& path)
{
    struct stat info { };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads to the end rather than trusting the size stat reports: files under /proc and
// pipes report 0, and a file may grow or shrink while it is read. The size reported is
// the first guess of the room needed, so a file read whole is one read into the result.
template <typename Bytes>
std::optional<Bytes> readWholeFile(const std::string& path, size_t most = SIZE_MAX, size_t* fileSize = nullptr)
{
    if (path.empty())
        return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    struct stat info { };
    if (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // One byte past the reported size: a short read then shows the end was reached.
    size_t room = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
    room = std::min(room, most);
    Bytes bytes;
    size_t size = 0;
    for (;;) {
        bytes.resize(room);
        const size_t wanted = room - size;
        const size_t got = std::fread(bytes.data() + size, 1, wanted, file.get());
        size += got;
        if (got < wanted || room == most)
            break;
        room = room > most / 2 ? most : room * 2;
    }
    bytes.resize(size);
    if (std::ferror(file.get()))
        return std::nullopt;
    if (fileSize)
        *fileSize = size < most ? size : std::max(size, static_cast<size_t>(info.st_size));
    return bytes;
}

} // namespace

FileUtils& FileUtils::instance()
{
    static FileUtils files;
    return files;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    m_SearchPaths.clear();
    purgeCachedEntries();
    for (auto& path : paths)
        addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path)
{
    m_SearchPaths.push_back(asFolder(path));
    purgeCachedEntries(); // any change of the paths asks the file system afresh
}

void FileUtils::setWritablePath(const std::string& path)
{
    m_WritablePath = asFolder(path);
    purgeCachedEntries(); // full paths kept as content may lie in the new folder
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return {};
    if (auto found = m_FoundPaths.find(name); found != m_FoundPaths.end())
        return found->second;
    if (isAbsolute(name)) {
        if (!isRegularFile(name))
            return {};
        // Content does not change under a running game, so a full path into a search
        // folder (a texture beside its description, say) is kept as a found name is.
        // Anything else, such as the writable folder's files, is asked afresh.
        if (isInSearchFolder(name))
            m_FoundPaths.emplace(name, name);
        return name;
    }
    for (const auto& folder : m_SearchPaths) {
        std::string candidate = folder + name;
        if (isRegularFile(candidate)) {
            m_FoundPaths.emplace(name, candidate);
            return candidate;
        }
    }
    reportContentProblem(name, "is missing");
    return {};
}

bool FileUtils::isInSearchFolder(const std::string& path) const
{
    const auto under = [&path](const std::string& folder) {
        return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
    };
    // A name climbing out of its folder, or into the writable one, is not content.
    if (path.find("/..") != std::string::npos || under(m_WritablePath))
        return false;
    for (const auto& folder : m_SearchPaths) {
        if (under(folder))
            return true;
    }
    return false;
}

bool FileUtils::isFileExist(const std::string& fullPath) const
{
    // A relative name is answered through the search paths, as every reader here does.
    return !fullPathForFilename(fullPath).empty();
}

void FileUtils::reportContentProblem(const std::string& name, const std::string& problem) const
{
    if (m_OnContentProblem)
        m_OnContentProblem(name, problem);
}

// A missing name is told by the lookup; a file there that cannot be read is told
// here, unless it is a full path: the caller's own file, whose lack the caller says.
template <class Bytes>
std::optional<Bytes> FileUtils::readContent(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    auto bytes = readWholeFile<Bytes>(path);
    if (!bytes && !path.empty() && !isAbsolute(name))
        reportContentProblem(name, "cannot be read");
    return bytes;
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& name) const
{
    return readContent<std::vector<unsigned char>>(name);
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& name, size_t most,
                                                                     size_t& fileSize) const
{
    const std::string path = fullPathForFilename(name);
    auto bytes = readWholeFile<std::vector<unsigned char>>(path, most, &fileSize);
    if (!bytes && !path.empty() && !isAbsolute(name))
        reportContentProblem(name, "cannot be read");
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const
{
    return readContent<std::string>(name);
}

std::string FileUtils::executableDirectory()
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            break;
        }
        // readlink truncates silently: a full buffer may be a cut-off path.
        target.resize(target.size() * 2);
    }
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return {};
    return target.substr(0, slash + 1);
}

} // namespace zen
