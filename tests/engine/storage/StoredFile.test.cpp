/*
 * Tests readStoredFile and FolderLock against real files, folders, a FIFO, symbolic links and a
 * second process. A table of cases puts something at one path, reads it and compares outcome,
 * bytes and reason; a separate test passes in an opener that fails. The main lock test depends on
 * order: the child reports through a pipe that it has the lock before the parent asks, and is
 * reaped before the parent asks again.
 */
#include "engine/storage/StoredFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zen {
namespace {

using Outcome = StoredFileRead::Outcome;

// What stands at the path read, with a bound of 8 bytes.
struct StoredReadCase {
    const char* name;
    std::function<void(const test::TempFolder& folder, const std::string& path)> make;
    Outcome outcome;
    std::string bytes; // what is read
    std::string reason; // a part of the reason given
    friend void PrintTo(const StoredReadCase& row, std::ostream* out) { *out << row.name; }
};

class StoredFileReads : public ::testing::TestWithParam<StoredReadCase> { };

TEST_P(StoredFileReads, TakeOnlyARegularFileWithinTheBound)
{
    const test::TempFolder folder;
    const std::string path = folder / "file.txt";
    GetParam().make(folder, path);
    // Filled beforehand, so rows that expect no bytes show that old content is cleared.
    std::string bytes = "left from before";
    const StoredFileRead read = readStoredFile(path, bytes, 8);
    EXPECT_EQ(read.outcome, GetParam().outcome);
    EXPECT_EQ(bytes, GetParam().bytes);
    // An empty expected reason is found at position 0 of any text, so such rows accept whatever
    // reason comes back.
    EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

// Copied into a string because a later strerror call may overwrite the text it returned.
const std::string kIsAFolder = std::strerror(EISDIR);

// The bound is inclusive: "0 250", "1" and their two newlines make 8 bytes and are read; with "12"
// it is 9 bytes, refused with nothing handed over.
INSTANTIATE_TEST_SUITE_P(
    StoredFile, StoredFileReads,
    ::testing::Values(
        StoredReadCase{"Absent", [](const auto&, const auto&) {}, Outcome::Absent, "", ""},
        StoredReadCase{"Empty", [](const auto& f, const auto&) { f.write("file.txt", ""); }, Outcome::Read, "", ""},
        StoredReadCase{"JustWithinTheBound", [](const auto& f, const auto&) { f.write("file.txt", "0 250\n1\n"); },
                       Outcome::Read, "0 250\n1\n", ""},
        StoredReadCase{"OneByteOver", [](const auto& f, const auto&) { f.write("file.txt", "0 250\n12\n"); },
                       Outcome::TooLarge, "", "larger than 8 bytes"},
        StoredReadCase{"AFolder", [](const auto&, const auto& p) { std::filesystem::create_directory(p); },
                       Outcome::NotAFile, "", kIsAFolder},
        // Opened, a FIFO would wait for a writer for ever.
        StoredReadCase{"AFifo", [](const auto&, const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                       Outcome::NotAFile, "", "not a regular file"},
        // Read, /dev/zero never ends.
        StoredReadCase{"ALinkToADevice",
                       [](const auto&, const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                       Outcome::NotAFile, "", "not a regular file"},
        StoredReadCase{
            "ALinkToARegularFile",
            [](const auto& f, const auto& p) { std::filesystem::create_symlink(f.write("real.txt", "0 7\n"), p); },
            Outcome::Read, "0 7\n", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StoredFile, AReadThatCannotOpenTheFileSaysWhy)
{
    const test::TempFolder folder;
    const std::string path = folder.write("file.txt", "0 1\n");
    std::string bytes;
    // The file exists and its 4 bytes fit the bound of 100, so the failure comes from this opener.
    // It fails as open does: -1, with the cause in errno.
    const StoredFileRead read = readStoredFile(path, bytes, 100, [](const char*, int) {
        errno = EMFILE;
        return -1;
    });
    EXPECT_EQ(read.outcome, Outcome::Failed);
    EXPECT_EQ(read.reason, std::strerror(EMFILE));
    EXPECT_EQ(bytes, "");
}

// Another process holds the folder's lock: a lock asked for meanwhile is busy once
// its patience runs out, and free as soon as that process is killed.
TEST(StoredFile, AFolderLockIsBusyWhileAnotherProcessHoldsItAndFreeOnceItIsKilled)
{
    const test::TempFolder folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock lock(folder.path().string());
        const char held = lock.held() ? 'y' : 'n';
        if (::write(pipeFds[1], &held, 1) != 1)
            ::_exit(2);
        // The child must not leave this block, or it would run the parent's half of the test too.
        // SIGKILL runs no destructors, so the lock has to come free through the process ending.
        for (;;)
            ::pause();
    }
    char held = 0;
    // Blocks until the child has tried for the lock; otherwise the parent might ask first and get
    // it.
    ASSERT_EQ(::read(pipeFds[0], &held, 1), 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ASSERT_EQ(held, 'y');
    {
        const FolderLock lock(folder.path().string(), std::chrono::milliseconds(30));
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(lock.busy());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Returns once the child has ended, so the next attempt does not race with a dying process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const FolderLock lock(folder.path().string(), std::chrono::milliseconds(30));
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(lock.busy());
}

TEST(StoredFile, AFolderThatIsNotThereHasNoLockAndIsNotBusy)
{
    const test::TempFolder folder;
    // Nothing creates this subfolder. With both flags false, a caller can tell this case from a
    // lock that another process holds.
    const FolderLock lock(folder / "not-yet");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.busy());
}

} // namespace
} // namespace zen
