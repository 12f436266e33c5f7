#include "engine/storage/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__ANDROID__)
#include <linux/fs.h> // RENAME_NOREPLACE
#endif

namespace zen {

namespace {

// mkostemp's six random characters, from [A-Za-z0-9].
constexpr std::size_t kRandomChars = 6;

long callWrite(const FileCalls& calls, int fd, std::string_view bytes)
{
    return calls.write ? calls.write(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
}

int callFsync(const FileCalls& calls, int fd)
{
    for (;;) {
        const int done = calls.fsync ? calls.fsync(fd) : ::fsync(fd);
        if (done == 0 || errno != EINTR)
            return done;
    }
}

int callRename(const FileCalls& calls, const char* from, const char* to)
{
    return calls.rename ? calls.rename(from, to) : ::rename(from, to);
}

bool writeAll(int fd, std::string_view bytes, const FileCalls& calls)
{
    while (!bytes.empty()) {
        const long written = callWrite(calls, fd, bytes);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// rename(2) that refuses to replace `to`: -1 and ENOSYS where the C library has no such
// call (a phone's below API level 30, the browser's), and the caller looks before it
// renames.
int renameNoReplace(const char* from, const char* to)
{
#if (defined(__ANDROID__) && __ANDROID_API__ < 30) || !defined(RENAME_NOREPLACE)
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isRandomPart(std::string_view text)
{
    if (text.size() != kRandomChars)
        return false;
    for (const char c : text) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

} // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        ::mkdir(part.c_str(), 0755); // an existing folder answers EEXIST, which is fine
        if (slash == std::string::npos)
            return;
    }
}

void syncFolder(const std::string& folder, const FileCalls& calls)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int fd = calls.openFolder ? calls.openFolder(folder.c_str(), flags) : ::open(folder.c_str(), flags);
    if (fd < 0)
        return;
    callFsync(calls, fd);
    ::close(fd);
}

// Writes with write(2) on a descriptor, so there is no stdio buffer to flush: fsync
// alone takes the bytes to the disk before the rename can expose them.
DurableWrite writeFileDurably(const std::string& path, std::string_view bytes, std::string_view tempInfix,
                              const FileCalls& calls)
{
    const std::string folder = folderOf(path);
    makeFolders(folder);
    std::string temp = path + std::string(tempInfix) + std::string(kRandomChars, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return {DurableWrite::Step::Create, errno};
    DurableWrite result;
    if (!writeAll(fd, bytes, calls) || callFsync(calls, fd) != 0)
        result = {DurableWrite::Step::Write, errno};
    // Not retried after EINTR: on Linux the descriptor is gone whatever close answers.
    if (::close(fd) != 0 && result)
        result = {DurableWrite::Step::Write, errno};
    if (result && callRename(calls, temp.c_str(), path.c_str()) != 0)
        result = {DurableWrite::Step::Rename, errno};
    if (!result) {
        const int error = result.error;
        ::unlink(temp.c_str());
        errno = error;
        return result;
    }
    syncFolder(folder, calls);
    return result;
}

std::optional<std::string> moveFileAside(const std::string& path, const FileCalls& calls)
{
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path + ".damaged";
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        if (renameNoReplace(path.c_str(), aside.c_str()) == 0) {
            syncFolder(folderOf(path), calls);
            return aside;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;
        // The file system cannot refuse to replace; look first (a small race, no worse).
        struct stat info { };
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            syncFolder(folderOf(path), calls);
            return aside;
        }
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

void removeTemporaries(const std::string& path, std::string_view tempInfix)
{
    const std::string prefix = baseNameOf(path) + std::string(tempInfix);
    DIR* dir = ::opendir(folderOf(path).c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // unlinkat without AT_REMOVEDIR leaves a folder of that name alone.
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
            isRandomPart(name.substr(prefix.size())))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace zen
