// What the files a game keeps for its player share (the settings, the desktop's
// leaderboards): a read that takes only a regular file of a bounded size, and a lock
// that lets two games on one data folder read, merge and write one at a time.
//
// The lock is the folder's own (flock(2) on the folder), so no lock file lies beside
// the player's files, and the system drops it with the process that held it: a game
// killed while it writes never leaves the folder locked. Where the file system has no
// such locks, writers go on without one. Depends on POSIX file calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

namespace zen {

// Opens a file for reading, as open(2) does (-1 and errno on failure); empty: open(2).
using FileOpener = std::function<int(const char* path, int flags)>;

struct StoredFileRead {
    enum class Outcome {
        Absent, // nothing there
        NotAFile, // a folder, a FIFO, a device: never opened, so nothing can hang or flood the read
        Failed, // there, but it cannot be read now (a permission, too many open files, an I/O error)
        TooLarge, // a regular file larger than the bound: not read
        Read,
    };
    Outcome outcome = Outcome::Absent;
    std::string reason; // why it was not read, as a phrase for a message ("" when Read or Absent)
};

// Reads the whole of the file at `path` into `out` when it is a regular file of at
// most maxBytes bytes.
StoredFileRead readStoredFile(const std::string& path, std::string& out,
                              std::size_t maxBytes = std::numeric_limits<std::size_t>::max(),
                              const FileOpener& opener = {});

// Holds the lock of a folder from construction to destruction. Another game holds it
// only while it writes (milliseconds); one that has not let go within the patience
// given is taken as busy, so that a stuck process never stops this one's frames for
// longer than that.
class FolderLock {
public:
    static constexpr std::chrono::milliseconds kPatience{2000};

    explicit FolderLock(const std::string& folder, std::chrono::milliseconds patience = kPatience);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_Fd >= 0; }
    // Another process kept the lock for longer than the patience.
    bool busy() const { return m_Busy; }

private:
    int m_Fd = -1;
    bool m_Busy = false;
};

} // namespace zen
