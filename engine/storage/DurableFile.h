// Files that must survive a crash, a kill or a power cut: the one way the game writes
// a file it keeps for the player (the settings, the desktop's leaderboards), moves a
// damaged one aside, and clears away the temporary files of writes that never ended.
//
// A write goes to a temporary file beside the target ("<file><infix>XXXXXX"), is
// flushed to the disk, renamed over the target, and then the folder is flushed, since
// a rename reaches the disk only with its folder (every step is needed: without the
// first flush the rename may expose an empty file, without the last it may be lost).
// Interrupted calls are retried. Depends on POSIX file calls (mkostemp, fsync, rename,
// and renameat2 where the C library has it).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zen {

// The calls a write makes to put a file on the disk, each as the POSIX call of its name
// (-1 and errno on failure). Tests wrap them to see the order a write keeps and to make
// one step fail; an empty member is the system's own call.
struct FileCalls {
    std::function<long(int fd, const char* bytes, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* folder, int flags)> openFolder;
};

// The folder part of a path ("." for a bare name, "/" for a file at the root).
std::string folderOf(const std::string& path);
// Makes the folder and those above it that are missing (nothing if they are there).
void makeFolders(const std::string& folder);
// Flushes the folder's entries (a rename or a removal in it) to the disk.
void syncFolder(const std::string& folder, const FileCalls& calls = {});

struct DurableWrite {
    enum class Step {
        None, // written
        Create, // no temporary file could be made beside the target
        Write, // writing, flushing or closing the temporary file failed
        Rename, // it could not be put in the target's place
    };
    Step failed = Step::None;
    int error = 0; // the errno of the step that failed

    explicit operator bool() const { return failed == Step::None; }
};

// Replaces the file at `path` with `bytes`, making its folder first: afterwards the
// disk holds the old file or the new one whole, never a part. On failure the
// temporary file is removed and the target is as it was.
DurableWrite writeFileDurably(const std::string& path, std::string_view bytes, std::string_view tempInfix,
                              const FileCalls& calls = {});

// Moves the file to the first free "<path>.damaged", "<path>.damaged.1", ... and gives
// that name; nullopt (with errno set) when it stays in place. Never replaces a file
// kept aside before, even one that appears meanwhile, where the system can refuse to
// replace; elsewhere (older phones, the browser) it looks first.
std::optional<std::string> moveFileAside(const std::string& path, const FileCalls& calls = {});

// Removes the temporary files that writes of `path` with this infix left behind (a
// process killed between making one and renaming it). Only the names such a write
// makes are taken, so no file of the player's is. The caller holds the folder's lock
// (engine/storage/StoredFile.h), which a write in progress holds throughout.
void removeTemporaries(const std::string& path, std::string_view tempInfix);

} // namespace zen
