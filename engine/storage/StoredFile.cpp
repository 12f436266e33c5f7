#include "engine/storage/StoredFile.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zen {

namespace {

using Outcome = StoredFileRead::Outcome;

StoredFileRead storedReadFailure(Outcome outcome, int error)
{
    return {outcome, std::strerror(error)};
}

StoredFileRead notARegularFile(mode_t mode)
{
    return {Outcome::NotAFile, S_ISDIR(mode) ? std::strerror(EISDIR) : "not a regular file"};
}

StoredFileRead tooLarge(std::size_t maxBytes)
{
    return {Outcome::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes"};
}

} // namespace

StoredFileRead readStoredFile(const std::string& path, std::string& out, std::size_t maxBytes, const FileOpener& opener)
{
    out.clear();
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? StoredFileRead{} : storedReadFailure(Outcome::Failed, errno);
    if (!S_ISREG(info.st_mode))
        return notARegularFile(info.st_mode);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return tooLarge(maxBytes);
    // Should the path have turned into a FIFO since the look, the open does not wait
    // for a writer; what was opened is looked at again below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const int fd = opener ? opener(path.c_str(), flags) : ::open(path.c_str(), flags);
    if (fd < 0)
        return errno == ENOENT ? StoredFileRead{} : storedReadFailure(Outcome::Failed, errno);
    StoredFileRead result{Outcome::Read, {}};
    if (::fstat(fd, &info) != 0)
        result = storedReadFailure(Outcome::Failed, errno);
    else if (!S_ISREG(info.st_mode))
        result = notARegularFile(info.st_mode);
    char chunk[16 * 1024];
    while (result.outcome == Outcome::Read) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result = storedReadFailure(Outcome::Failed, errno);
        else if (got == 0)
            break;
        else if (out.size() + static_cast<std::size_t>(got) > maxBytes) // it grew since the look
            result = tooLarge(maxBytes);
        else
            out.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (result.outcome != Outcome::Read)
        out.clear();
    return result;
}

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // no folder to lock yet, or none that can be opened: writers go on without
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_Fd = fd;
            return;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            m_Busy = error == EWOULDBLOCK; // anything else: this file system has no such locks
            ::close(fd);
            return;
        }
        // Short looks at first, so that the moment between two writes of a busy
        // neighbour is not missed; longer ones once it is clearly held for a while.
        const auto waited = std::chrono::steady_clock::now() - (deadline - patience);
        std::this_thread::sleep_for(waited < std::chrono::milliseconds(20) ? std::chrono::microseconds(100)
                                                                           : std::chrono::microseconds(1000));
    }
}

FolderLock::~FolderLock()
{
    if (m_Fd >= 0)
        ::close(m_Fd); // closing the descriptor lets go of the lock
}

} // namespace zen
