/*
 * Checks that writeFileDurably either puts the whole new file in place or leaves the old one, that
 * moveFileAside renames a damaged file without covering an earlier one, and that removeTemporaries
 * deletes just the names a write makes. Several tests pass the functions a FileCalls table built
 * by CallLog, which records calls by name, fails or interrupts chosen ones and hands the rest to
 * the system. That lets a test check the order of the steps as well as the result on disk. Tests
 * that touch the disk work in a TempFolder of their own, so a listing of it shows whatever was
 * left behind.
 */
#include "engine/storage/DurableFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zen {
namespace {

constexpr std::string_view kInfix = ".~test-save-";

// A directory iterator gives entries in no fixed order, so the names are sorted before a test
// compares them with a literal list. Entries inside subfolders are not listed.
std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Logs every call a write makes, named by what it acts on; a call named in `failing`
// fails with that errno, `interrupted` calls are first interrupted once.
struct CallLog {
    std::vector<std::string> steps;
    std::string failing;
    int failingError = EIO;
    std::vector<std::string> interrupted;
    // The descriptor openFolder returned last. The file's fsync comes before the folder is opened,
    // so with -1 here it is logged as "fsync file".
    int folderFd = -1;

    // Logs the call before deciding its fate, so a failed or interrupted attempt is in the list
    // too. An interruption is erased once used: with "write" in `interrupted`, the first call
    // gives EINTR, the second goes through, and the log holds "write" twice. On false errno is
    // already set and the caller returns -1.
    bool step(const std::string& name)
    {
        steps.push_back(name);
        if (const auto it = std::find(interrupted.begin(), interrupted.end(), name); it != interrupted.end()) {
            interrupted.erase(it);
            errno = EINTR;
            return false;
        }
        if (name != failing)
            return true;
        errno = failingError;
        return false;
    }

    // The lambdas keep a pointer to this CallLog, so it must outlive the table. Opening the folder
    // is passed on without a log entry, which is why the expected lists don't show it.
    FileCalls calls()
    {
        FileCalls calls;
        calls.write = [this](int fd, const char* bytes, std::size_t size) -> long {
            return step("write") ? ::write(fd, bytes, size) : -1;
        };
        calls.fsync = [this](int fd) { return step(fd == folderFd ? "fsync folder" : "fsync file") ? ::fsync(fd) : -1; };
        calls.rename = [this](const char* from, const char* to) { return step("rename") ? ::rename(from, to) : -1; };
        calls.openFolder = [this](const char* folder, int flags) {
            folderFd = ::open(folder, flags);
            return folderFd;
        };
        return calls;
    }
};

TEST(DurableFile, AWriteFlushesTheFileRenamesItThenFlushesTheFolder)
{
    const test::TempFolder folder;
    const std::string path = folder / "records.txt";
    CallLog log;
    const DurableWrite written = writeFileDurably(path, "new\n", kInfix, log.calls());
    EXPECT_TRUE(written);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"write", "fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(test::TempFolder::read(path), "new\n");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"records.txt"});
}

// A signal landing in the middle of a save (the desktop's timers, a debugger) is no
// failure: the call is made again.
TEST(DurableFile, InterruptedCallsAreMadeAgain)
{
    const test::TempFolder folder;
    const std::string path = folder / "records.txt";
    CallLog log;
    log.interrupted = {"write", "fsync file", "fsync folder"};
    EXPECT_TRUE(writeFileDurably(path, "new\n", kInfix, log.calls()));
    EXPECT_EQ(log.steps, (std::vector<std::string>{"write", "write", "fsync file", "fsync file", "rename",
                                                   "fsync folder", "fsync folder"}));
    EXPECT_EQ(test::TempFolder::read(path), "new\n");
}

struct FailingStepCase {
    const char* step;
    DurableWrite::Step failed;
};

class DurableFileFailingStep : public ::testing::TestWithParam<FailingStepCase> { };

TEST_P(DurableFileFailingStep, LeavesTheOldFileAndNoTemporary)
{
    const test::TempFolder folder;
    const std::string path = folder.write("records.txt", "old\n");
    CallLog log;
    log.failing = GetParam().step;
    const DurableWrite written = writeFileDurably(path, "new\n", kInfix, log.calls());
    EXPECT_FALSE(written);
    EXPECT_EQ(written.failed, GetParam().failed);
    EXPECT_EQ(written.error, EIO);
    // Deleting the temporary does not go through a logged call, so the failed step stays the last
    // entry; the folder listing below shows that the temporary is gone.
    EXPECT_EQ(log.steps.back(), GetParam().step) << "nothing goes on after the failed step";
    EXPECT_EQ(test::TempFolder::read(path), "old\n");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"records.txt"});
}

// A failed flush of the file's bytes is reported as Step::Write, the same as a failed write. The
// folder's fsync is no case here: it comes after the rename, when the old file has already been
// replaced.
INSTANTIATE_TEST_SUITE_P(DurableFile, DurableFileFailingStep,
                         ::testing::Values(FailingStepCase{"write", DurableWrite::Step::Write},
                                           FailingStepCase{"fsync file", DurableWrite::Step::Write},
                                           FailingStepCase{"rename", DurableWrite::Step::Rename}),
                         [](const auto& row) {
                             std::string name = row.param.step;
                             // Googletest accepts no blanks in a parameter's name, so "fsync file"
                             // becomes "fsyncfile".
                             std::erase(name, ' ');
                             return name;
                         });

TEST(DurableFile, AFolderThatCannotHoldATemporaryIsACreateFailure)
{
    const test::TempFolder folder;
    folder.write("plain", "a file where the folder should be");
    // "plain" is a regular file, so nothing can be created below it and the system answers
    // ENOTDIR.
    const DurableWrite written = writeFileDurably(folder / "plain/records.txt", "new\n", kInfix);
    EXPECT_EQ(written.failed, DurableWrite::Step::Create);
    EXPECT_EQ(written.error, ENOTDIR);
}

TEST(DurableFile, MissingFoldersAreMade)
{
    const test::TempFolder folder;
    const std::string path = folder / "a/b/records.txt";
    EXPECT_TRUE(writeFileDurably(path, "new\n", kInfix));
    EXPECT_EQ(test::TempFolder::read(path), "new\n");
}

// What was kept aside before is the player's too: a second damaged file takes the
// next free name, and the move reaches the disk with its folder.
struct AsideCase {
    const char* name;
    std::vector<std::string> before; // names kept aside already
    std::string expected;
};

class DurableFileAside : public ::testing::TestWithParam<AsideCase> { };

TEST_P(DurableFileAside, TakesTheFirstFreeNameAndReplacesNothing)
{
    const test::TempFolder folder;
    const std::string path = folder.write("records.txt", "damaged");
    for (const std::string& name : GetParam().before)
        folder.write(name, "kept " + name);
    CallLog log;
    // The move itself is not logged, so the single step expected below is the flush of the folder,
    // without which the new name might not outlast a power cut.
    const std::optional<std::string> aside = moveFileAside(path, log.calls());
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, folder / GetParam().expected);
    EXPECT_EQ(test::TempFolder::read(*aside), "damaged");
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const std::string& name : GetParam().before)
        EXPECT_EQ(test::TempFolder::read(folder / name), "kept " + name);
    EXPECT_EQ(log.steps, std::vector<std::string>{"fsync folder"});
}

// The plain ".damaged" name is tried first, then numbers from 1 up. In AGap ".damaged" and
// ".damaged.2" are taken, so the file goes to ".damaged.1": the lowest free number counts, not the
// one after the highest.
INSTANTIATE_TEST_SUITE_P(
    DurableFile, DurableFileAside,
    ::testing::Values(AsideCase{"NoneBefore", {}, "records.txt.damaged"},
                      AsideCase{"OneBefore", {"records.txt.damaged"}, "records.txt.damaged.1"},
                      AsideCase{"AGap", {"records.txt.damaged", "records.txt.damaged.2"}, "records.txt.damaged.1"},
                      AsideCase{"TwoBefore", {"records.txt.damaged", "records.txt.damaged.1"}, "records.txt.damaged.2"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DurableFile, AFileThatCannotBeMovedStaysAndSaysWhy)
{
    const test::TempFolder folder;
    // Cleared first, so that an ENOENT left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_FALSE(moveFileAside(folder / "absent.txt"));
    EXPECT_EQ(errno, ENOENT);
}

// Only the names a write makes (the infix and six letters or digits) are leftovers;
// every other name beside the file is the player's or another file's.
TEST(DurableFile, RemovesOnlyItsOwnTemporaries)
{
    const test::TempFolder folder;
    const std::vector<std::string> leftovers{"records.txt.~test-save-Ab12Cd", "records.txt.~test-save-000000"};
    // Each of these misses the pattern in one way: nothing after the infix, a hyphen among the six
    // characters, eight characters instead of six, another infix, or another file's name in front.
    const std::vector<std::string> kept{"records.txt",
                                        "records.txt.bak",
                                        "records.txt.~test-save-",
                                        "records.txt.~test-save-my-bak",
                                        "records.txt.~test-save-toolong1",
                                        "records.txt.tmp-Ab12Cd",
                                        "other.txt.~test-save-Ab12Cd"};
    for (const std::string& name : leftovers)
        folder.write(name, "x");
    for (const std::string& name : kept)
        folder.write(name, "x");
    // "Folder" is six letters, so this name fits the pattern; it has to stay because it is a
    // folder and not a file.
    std::filesystem::create_directory(folder.path() / "records.txt.~test-save-Folder");
    removeTemporaries(folder / "records.txt", kInfix);
    std::vector<std::string> expected = kept;
    expected.push_back("records.txt.~test-save-Folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.path()), expected);
}

// A file directly under the root gives "/" and a bare name gives ".", so the result can be opened
// as a folder in both cases, which an empty string could not.
TEST(DurableFile, FolderOfAPath)
{
    EXPECT_EQ(folderOf("/data/zestora/settings.txt"), "/data/zestora");
    EXPECT_EQ(folderOf("/settings.txt"), "/");
    EXPECT_EQ(folderOf("settings.txt"), ".");
}

} // namespace
} // namespace zen
