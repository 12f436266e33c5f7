/*
 * Runs the settings store on real files: typed values, damaged and unreadable files, failing
 * writes, changes merged with another game's, and processes killed in the middle of a write.
 * SettingsStoreTest opens the shared SettingsStore instance on a file in a fresh folder, and
 * derived fixtures swap its file calls or its read opener and put them back, because the instance
 * outlives each test. A setter writes the file at once, so tests can read the file or count writes
 * right after it, and reopen() makes later checks see what the disk holds. The last tests use a
 * second store or forked children as the other game.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/storage/StoredFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zen {
namespace {

// The store opened on a file of its own in a fresh folder; closed again afterwards so
// that no test sees another's values.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Opening creates no file; settings.txt appears with the first write. Derived fixtures call
    // this before they install their own calls, so the store is already open on m_Path by then.
    void SetUp() override
    {
        m_Path = m_Temp / "settings.txt";
        store().open(m_Path);
    }
    // Closing tries once more to save what is unsaved. It runs before m_Temp is destroyed, so the
    // folder is still there for that.
    void TearDown() override { store().close(); }

    static SettingsStore& store() { return SettingsStore::instance(); }
    // Opening drops the values in memory and reads the file again, so a check after this tests the
    // disk. Merge rules, handlers and replaced calls stay as they were.
    void reopen() { store().open(m_Path); }

    // Compared whole with an expected list, this shows temporaries left behind and damaged files
    // set aside as well as the settings file. Sorted, because directory order is not fixed.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Temp.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder m_Temp;
    std::string m_Path;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaults)
{
    EXPECT_EQ(store().getIntegerForKey("m_BackMusicFlag", 1), 1);
    EXPECT_TRUE(store().getBoolForKey("flag", true));
    EXPECT_EQ(store().getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store().getStringForKey("name", "nobody"), "nobody");
    EXPECT_FALSE(store().hasKey("m_BackMusicFlag"));
    EXPECT_TRUE(filesInFolder().empty()) << "reading creates nothing";
}

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveAReopen)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    store().setIntegerForKey("Mode1_Record", -2147483647 - 1);
    store().setBoolForKey("m_isSound", false);
    // 0.1 has no exact binary form, so the file's text must carry enough digits to give back the
    // very same float.
    store().setFloatForKey("tenth", 0.1f);
    store().setFloatForKey("infinite", std::numeric_limits<float>::infinity());
    store().setStringForKey("name", "");
    reopen();

    EXPECT_EQ(store().getIntegerForKey("Mode1_Record", 5), -2147483647 - 1);
    EXPECT_FALSE(store().getBoolForKey("m_isSound", true));
    EXPECT_EQ(store().getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(store().getFloatForKey("infinite"), std::numeric_limits<float>::infinity());
    // An empty string is a stored value and not an absent key, so the default given below must not
    // be used.
    EXPECT_TRUE(store().hasKey("name"));
    EXPECT_EQ(store().getStringForKey("name", "default"), "");
}

TEST_F(SettingsStoreTest, OddKeysAndTextRoundTrip)
{
    // These contain what the file format itself uses: tabs between fields, line breaks between
    // entries and the backslash of its escapes. The "int\tfake\t1\nend" text would read as an
    // entry and the end of the file if it were not escaped. The text with a nul gives its length,
    // 3 + 1 + 6 = 10, because construction from a plain literal would stop at the nul.
    const std::vector<std::string> texts = {
        "",
        "with \"quotes\" and 'apostrophes'",
        "line\nbreak\r\nand\ttab",
        "back\\slash \\n not an escape",
        "ünïcödé ゲーム 🍑",
        std::string("nul\0inside", 10),
        "int\tfake\t1\nend",
        "\xff\xfe not UTF-8",
    };
    // Each text is used both as a key and as a value: key i holds text i + 1, and the last key
    // holds the first text, the empty one. The loop after the reopen checks the same pairs.
    for (size_t i = 0; i < texts.size(); ++i)
        store().setStringForKey(texts[i], texts[(i + 1) % texts.size()]);
    reopen();

    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store().getStringForKey(texts[i], "absent"), texts[(i + 1) % texts.size()]) << "key " << i;
}

TEST_F(SettingsStoreTest, RemovedKeysStayRemoved)
{
    store().setIntegerForKey("Mode1_Record", 10);
    store().setIntegerForKey("Top_Level", 4);
    store().removeKey("Mode1_Record");
    reopen();
    EXPECT_FALSE(store().hasKey("Mode1_Record"));
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 4);

    // A store without keys still writes a complete file. A file of zero bytes would count as
    // damaged at the reopen and be set aside, and the folder listing below would show it.
    store().removeAllKeys();
    reopen();
    EXPECT_FALSE(store().hasKey("Top_Level"));
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.txt"}) << "an empty store, not a damaged one";
}

// A write killed before its rename leaves "settings.txt.tmp-" and six letters or digits;
// only those go at the next opening. Anything else beside the file is the player's
// (a copy named by hand, another program's file).
TEST_F(SettingsStoreTest, OpeningRemovesOnlyTheTemporariesOfKilledWrites)
{
    const std::vector<std::string> leftovers{"settings.txt.tmp-Ab12Cd", "settings.txt.tmp-000000"};
    // "my-bak" and "old.01" have six characters, but one is a hyphen or a dot; "toolong" has
    // seven; the last name belongs to another file.
    const std::vector<std::string> kept{"settings.txt.tmp-my-bak", "settings.txt.tmp-old.01", "settings.txt.tmp-toolong",
                                        "other.txt.tmp-Ab12Cd"};
    for (const std::string& name : leftovers)
        m_Temp.write(name, "x");
    for (const std::string& name : kept)
        m_Temp.write(name, "x");
    reopen();
    // settings.txt is not in the list: this test sets no value, so opening is all that happens and
    // no settings file is made.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesInFolder(), expected);
}

TEST_F(SettingsStoreTest, OpeningAnotherFileForgetsTheValues)
{
    store().setIntegerForKey("Top_Level", 9);
    // Top_Level was already written to the first file by its setter, so switching files loses
    // nothing and the reopen below finds 9 again.
    store().open(m_Temp / "other.txt");
    EXPECT_FALSE(store().hasKey("Top_Level"));
    reopen();
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 9);
}

TEST_F(SettingsStoreTest, DataFolderWithNonAsciiNameIsCreatedOnFirstWrite)
{
    const std::string path = m_Temp / "Données utilisateur/ゲーム/settings.txt";
    store().open(path);
    // Opening a path whose folders are missing leaves them missing; the first setter makes them.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
    store().setIntegerForKey("Top_Level", 12);
    store().open(path);
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 12);
}

TEST_F(SettingsStoreTest, FailedWriteIsReported)
{
    store().close();
    EXPECT_FALSE(store().flush()) << "nothing open";
    // A regular file stands where the folder should be, so neither the folder nor a file in it can
    // be made, whatever rights the test runs with.
    m_Temp.write("plain-file", "x");
    store().open(m_Temp / "plain-file/settings.txt");
    store().setIntegerForKey("Top_Level", 1);
    EXPECT_FALSE(store().flush()) << "the folder cannot exist";
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 1) << "the value is kept in memory";
    // The unsaved value belonged to the other path. On a path that can be written, flush succeeds
    // again.
    store().open(m_Path);
    EXPECT_TRUE(store().flush());
}

// ---------------------------------------------------------------------------------
// Saying what went wrong
// ---------------------------------------------------------------------------------

// Records what the store tells its owner.
struct Problems {
    std::vector<std::pair<SettingsStore::Problem, std::string>> heard;
    // The handler keeps a pointer to this object, and the destructor takes it off the store before
    // `heard` goes. A Problems made inside a test is destroyed before TearDown, so the closing
    // there is not recorded.
    Problems()
    {
        SettingsStore::instance().setProblemHandler([this](SettingsStore::Problem problem, const std::string& message) {
            heard.emplace_back(problem, message);
        });
    }
    ~Problems() { SettingsStore::instance().setProblemHandler(nullptr); }
};

// ---------------------------------------------------------------------------------
// Reaching the disk
// ---------------------------------------------------------------------------------

// Sees the file calls a write makes, named by what they act on, and makes the step
// named in m_Failing fail with EIO.
class SettingsFileCalls : public SettingsStoreTest {
protected:
    // The replaced calls log each step and then make the real system call, so the tests see real
    // files change. They point into this fixture, so TearDown has to remove them from the shared
    // store.
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        SettingsStore::FileCalls calls;
        calls.write = [this](int fd, const char* bytes, std::size_t size) -> long {
            m_TempFd = fd; // only the temporary file is written to; the folder is closed by now
            m_FolderFd = -1;
            return step("write temporary") ? ::write(fd, bytes, size) : -1;
        };
        calls.fsync = [this](int fd) {
            // Descriptors are told apart by number, and the system gives a closed one's number out
            // again. So the two fields are never set together: a write clears the folder's and
            // opening a folder clears the temporary's. Any other descriptor gives "fsync other",
            // which no expected list contains.
            const char* what = fd == m_TempFd ? "fsync temporary" : fd == m_FolderFd ? "fsync folder" : "fsync other";
            return step(what) ? ::fsync(fd) : -1;
        };
        calls.rename = [this](const char* from, const char* to) {
            // A rename counts as the store's own only when it goes from a ".tmp-" name beside the
            // file to the file itself. Another source or target is logged as "rename other", and
            // the comparison of steps fails.
            const bool ours = std::string(from).starts_with(m_Path + ".tmp-") && to == m_Path;
            return step(ours ? "rename temporary over the file" : "rename other") ? ::rename(from, to) : -1;
        };
        calls.openFolder = [this](const char* folder, int flags) {
            const int fd = ::open(folder, flags);
            m_FolderFd = folder == m_Temp.path() ? fd : -1;
            m_TempFd = -1; // closed by now: its number may be the folder's
            return fd;
        };
        store().setFileCalls(std::move(calls));
    }
    void TearDown() override
    {
        // Empty calls replace the logging ones before the base fixture closes the store, so a
        // write made by that close is neither logged nor failed.
        store().setFileCalls({});
        SettingsStoreTest::TearDown();
    }

    // Logs the step; false when it is to fail.
    bool step(const std::string& name)
    {
        // Logged before the check for failure, so a step that fails is the last one in the list
        // when the store stops there.
        m_Steps.push_back(name);
        if (name != m_Failing)
            return true;
        errno = EIO;
        return false;
    }

    std::vector<std::string> m_Steps;
    // Empty lets all steps pass, because no step has an empty name. Tests change it between writes
    // without installing the calls again.
    std::string m_Failing;
    int m_TempFd = -1;
    int m_FolderFd = -1;
};

// Killed or cut off from power at any moment, the disk holds the old file or the whole
// new one: the new bytes are on the disk before their name is, and the name before
// the write counts as done.
TEST_F(SettingsFileCalls, AWriteFlushesTheTemporaryFileThenRenamesItThenFlushesTheFolder)
{
    // One setter runs through the whole sequence; no flush is needed.
    store().setIntegerForKey("Top_Level", 3);
    EXPECT_EQ(m_Steps,
              (std::vector<std::string>{"write temporary", "fsync temporary", "rename temporary over the file",
                                        "fsync folder"}));
}

class SettingsFailingStep : public SettingsFileCalls, public ::testing::WithParamInterface<const char*> { };

// Saves 3, then makes one step fail while 4 is being saved. The file must still hold the bytes
// with 3, while 4 stays in memory and is written by the flush once the step works again.
TEST_P(SettingsFailingStep, LeavesTheOldFileAndNoTemporaryAndIsTold)
{
    store().setIntegerForKey("Top_Level", 3);
    const std::string before = test::TempFolder::read(m_Path);
    Problems problems;
    m_Failing = GetParam();
    // Drops the steps of the first, good write, so that back() speaks of the failing one.
    m_Steps.clear();
    store().setIntegerForKey("Top_Level", 4);
    EXPECT_EQ(m_Steps.back(), GetParam()) << "nothing goes on after the failed step";
    EXPECT_EQ(test::TempFolder::read(m_Path), before);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.txt"});
    ASSERT_EQ(problems.heard.size(), 1u);
    // The message carries the system's own text for the error, so the owner can show the reason
    // and not just that saving failed.
    EXPECT_NE(problems.heard[0].second.find(std::strerror(EIO)), std::string::npos) << problems.heard[0].second;

    m_Failing.clear();
    EXPECT_TRUE(store().flush());
    EXPECT_NE(test::TempFolder::read(m_Path).find("Top_Level\t4"), std::string::npos);
}

// The folder's fsync is left out because it follows the rename: by then the new bytes already
// stand under the file's name, and the test's check for the old ones could not hold.
INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsFailingStep,
                         ::testing::Values("write temporary", "fsync temporary", "rename temporary over the file"),
                         [](const auto& row) {
                             std::string name = row.param;
                             std::erase(name, ' ');
                             return name;
                         });

// Two setters and a flush all fail here, yet one message is expected, from the first failure.
// Repeating it at each change would flood the owner while the cause lasts.
TEST_F(SettingsStoreTest, AFailedWriteIsToldOnceWithTheFileAndTheReason)
{
    Problems problems;
    m_Temp.write("plain-file", "x");
    const std::string path = m_Temp / "plain-file/settings.txt";
    store().open(path);
    store().setIntegerForKey("Top_Level", 1);
    store().setIntegerForKey("Mode1_Record", 2);
    EXPECT_FALSE(store().flush());
    ASSERT_EQ(problems.heard.size(), 1u);
    EXPECT_EQ(problems.heard[0].first, SettingsStore::Problem::NotSaved);
    EXPECT_NE(problems.heard[0].second.find(path), std::string::npos) << problems.heard[0].second;
    EXPECT_NE(problems.heard[0].second.find(std::strerror(ENOTDIR)), std::string::npos) << problems.heard[0].second;
}

TEST_F(SettingsStoreTest, ADamagedFileSetAsideIsToldWithWhereItWent)
{
    // Made before the reopen, because it is the opening itself that finds the damage, moves the
    // file and reports it.
    Problems problems;
    m_Temp.write("settings.txt", "not settings");
    reopen();
    ASSERT_EQ(problems.heard.size(), 1u);
    EXPECT_EQ(problems.heard[0].first, SettingsStore::Problem::MovedAside);
    EXPECT_NE(problems.heard[0].second.find(m_Temp / "settings.txt.damaged"), std::string::npos)
        << problems.heard[0].second;
    store().setIntegerForKey("Top_Level", 1);
    EXPECT_EQ(problems.heard.size(), 1u) << "writing after the move is fine";
}

// ---------------------------------------------------------------------------------
// A file that is there but cannot be read for now
// ---------------------------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    // The errno the replaced opener sets before it returns -1.
    int error;
};

// The player's records, in a file the store may not read at first.
class SettingsUnreadable : public SettingsStoreTest, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // The order matters: the three values are saved and their bytes copied while the file can
    // still be read; then the failing opener goes in, and the reopen leaves the store on a file it
    // knows to exist but cannot read.
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        store().setIntegerForKey("Mode2_Record", 500);
        store().setIntegerForKey("Top_Level", 40);
        store().setIntegerForKey("m_isSound", 0);
        m_Bytes = test::TempFolder::read(m_Path);
        const int error = GetParam().error;
        // m_Failing is looked up at each call, so a test makes the file readable just by setting
        // it to false. The error is copied into the lambda, because the local variable ends with
        // SetUp.
        store().setReadOpener([this, error](const char* path, int flags) {
            if (m_Failing) {
                errno = error;
                return -1;
            }
            return ::open(path, flags);
        });
        reopen();
    }
    void TearDown() override
    {
        // The opener points into this fixture, so it is removed before the store is closed and
        // before the fixture is destroyed.
        store().setReadOpener(nullptr);
        SettingsStoreTest::TearDown();
    }

    bool m_Failing = true;
    std::string m_Bytes;
};

// The file holds Mode2_Record 500, Top_Level 40 and m_isSound 0. This run adds Mode1_Record 120,
// removes m_isSound and sets Top_Level to 41 without having seen any of that. Once the file can be
// read, the changes are laid over it, which gives 500, 120 and 41 with m_isSound gone. Writing the
// memory alone would have lost the 500.
TEST_P(SettingsUnreadable, IsNeverReplacedAndGetsThisRunsChangesOnceReadable)
{
    Problems problems;
    EXPECT_FALSE(store().hasKey("Top_Level")) << "nothing could be read";
    store().setIntegerForKey("Mode1_Record", 120);
    // The store has not seen this key, yet the removal has to be remembered as a change, or the
    // file's 0 would come back with the later read.
    store().removeKey("m_isSound");
    store().setIntegerForKey("Top_Level", 41);
    EXPECT_EQ(store().getIntegerForKey("Mode1_Record"), 120) << "this run's changes are in memory";
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(test::TempFolder::read(m_Path), m_Bytes) << "the file is not written over";
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.txt"}) << "nothing set aside or left behind";
    // Three changes and a flush could not be saved, but the owner hears of it once.
    ASSERT_EQ(problems.heard.size(), 1u);
    EXPECT_EQ(problems.heard[0].first, SettingsStore::Problem::NotSaved);
    EXPECT_NE(problems.heard[0].second.find(std::strerror(GetParam().error)), std::string::npos)
        << problems.heard[0].second;

    m_Failing = false;
    EXPECT_TRUE(store().flush()); // the read is tried again before the write
    // There was no reopen in between, so this value shows that the flush also brought the file's
    // own values into memory.
    EXPECT_EQ(store().getIntegerForKey("Mode2_Record"), 500);
    store().close();
    reopen();
    EXPECT_EQ(store().getIntegerForKey("Mode2_Record"), 500) << "the file's own values";
    EXPECT_EQ(store().getIntegerForKey("Mode1_Record"), 120) << "this run's changes on top";
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 41);
    EXPECT_FALSE(store().hasKey("m_isSound"));
}

// Removing everything applies to the values still unread in the file as well. Without that,
// Mode2_Record 500 would return when the file is merged, and the player's reset would be undone.
TEST_P(SettingsUnreadable, RemovingEveryKeyMeanwhileDropsTheFilesValues)
{
    store().removeAllKeys();
    store().setIntegerForKey("Top_Level", 2);
    EXPECT_EQ(test::TempFolder::read(m_Path), m_Bytes);
    m_Failing = false;
    // This setter is also the first chance to read the file: the read, the pending removal,
    // Top_Level 2 from before and this new value all end up in one file.
    store().setIntegerForKey("Mode1_Record", 7);
    reopen();
    EXPECT_FALSE(store().hasKey("Mode2_Record"));
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 2);
    EXPECT_EQ(store().getIntegerForKey("Mode1_Record"), 7);
}

TEST_P(SettingsUnreadable, ReadsKeepTryingAndTellTheOwnerOnceTheFileIsRead)
{
    int lateReads = 0;
    // The handler writes to a local variable of this test, so it has to be taken off the store at
    // the end.
    store().setLateReadHandler([&lateReads] { ++lateReads; });
    EXPECT_EQ(store().getIntegerForKey("Mode2_Record"), 0);
    m_Failing = false;
    // A getter tries the file again while it has not been read, so the same call that gave the
    // default 0 now gives the stored 500.
    EXPECT_EQ(store().getIntegerForKey("Mode2_Record"), 500) << "no write was needed to read it";
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 40);
    // Two getters ran after the file became readable, but the late read is announced once.
    EXPECT_EQ(lateReads, 1);
    // SetUp made three writes, so a count of zero also shows that opening starts the count anew.
    EXPECT_EQ(store().writeCount(), 0u) << "nothing changed, nothing written";
    store().setLateReadHandler(nullptr);
}

TEST_P(SettingsUnreadable, ClosedBeforeTheFileCouldBeReadLeavesItAndSaysSo)
{
    Problems problems;
    store().setIntegerForKey("Mode2_Record", 100);
    store().close();
    EXPECT_EQ(test::TempFolder::read(m_Path), m_Bytes);
    // The setter's failed save gives the first problem, and the close that has to give up the
    // change gives the second.
    ASSERT_EQ(problems.heard.size(), 2u);
    EXPECT_EQ(problems.heard[1].first, SettingsStore::Problem::LostAtClose);
    EXPECT_NE(problems.heard[1].second.find(m_Path), std::string::npos) << problems.heard[1].second;
}

// All three mean that the file may be there with good contents, in contrast to a missing file,
// which simply gives an empty store that may be written.
INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsUnreadable,
                         ::testing::Values(UnreadableCase{"TooManyOpenFiles", EMFILE},
                                           UnreadableCase{"NoPermission", EACCES}, UnreadableCase{"IoError", EIO}),
                         [](const auto& row) { return std::string(row.param.name); });

// Something that is not a regular file stands where the settings file should be at
// launch (the player's file moved away for a moment, a folder or a FIFO made in its
// place, a link to a device), and the real file comes back during the run.
struct InTheWayCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    // Tells googletest to print a row by its name; it could otherwise show little but raw bytes
    // for a row holding a std::function.
    friend void PrintTo(const InTheWayCase& row, std::ostream* out) { *out << row.name; }
};

class SettingsInTheWay : public SettingsStoreTest, public ::testing::WithParamInterface<InTheWayCase> {
protected:
    void TearDown() override
    {
        // Merge rules stay with the shared instance after a close, so they are set back to taking
        // this run's value before the next test uses it.
        for (const char* key : {"best", "top"})
            store().setMergeRule(key, SettingsStore::Merge::TakeThisRun);
        SettingsStoreTest::TearDown();
    }
};

// The file holds best 5000, top 20 and music 0 when it is moved away. This run, which sees none of
// that, sets best to 282 and plays to 1. When the file is back, the flush merges the two: best
// stays 5000 as the larger, plays is added, and top and music keep the file's values.
TEST_P(SettingsInTheWay, IsNeverWrittenOverAndTheFileThatComesBackKeepsItsRecords)
{
    for (const char* key : {"best", "top"})
        store().setMergeRule(key, SettingsStore::Merge::KeepLarger);
    store().setIntegerForKey("best", 5000);
    store().setIntegerForKey("top", 20);
    store().setIntegerForKey("music", 0);
    store().close();
    const std::string away = m_Temp / "moved-away.txt";
    const std::string bytes = test::TempFolder::read(m_Path);
    std::filesystem::rename(m_Path, away);
    GetParam().make(m_Path);

    Problems problems;
    reopen();
    store().setIntegerForKey("best", 282);
    store().setIntegerForKey("plays", 1);
    EXPECT_FALSE(store().flush());
    ASSERT_EQ(problems.heard.size(), 1u);
    EXPECT_NE(problems.heard[0].second.find("cannot be read"), std::string::npos) << problems.heard[0].second;
    // symlink_status looks at the entry itself and does not follow a link. A store that had
    // renamed its new file over the obstacle would have left a regular file here.
    const auto kind = std::filesystem::symlink_status(m_Path).type();
    EXPECT_NE(kind, std::filesystem::file_type::regular) << "nothing was put in its place";

    // Removes the empty folder, the FIFO or the link; for a link its target is not touched.
    std::filesystem::remove(m_Path);
    std::filesystem::rename(away, m_Path);
    // The store is not told that the file is back; the flush finds out by trying to read it again
    // before writing.
    EXPECT_TRUE(store().flush());
    store().close();
    reopen();
    EXPECT_EQ(store().getIntegerForKey("best"), 5000) << "the stored record stays above this run's";
    EXPECT_EQ(store().getIntegerForKey("top"), 20);
    EXPECT_EQ(store().getIntegerForKey("music", 1), 0) << "a key this run did not change keeps the file's value";
    EXPECT_EQ(store().getIntegerForKey("plays"), 1) << "and this run's own change is there";
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.txt"});
}

// A plain open of a FIFO for reading waits for a writer, and /dev/zero has no end, so a store that
// just opened and read what it found would hang on these rows. The ASSERT in the second lambda is
// possible because the lambda returns nothing.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsInTheWay,
    ::testing::Values(
        InTheWayCase{"AFolder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        InTheWayCase{"AFifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        InTheWayCase{"ALinkToADevice",
                     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }}),
    [](const auto& row) { return std::string(row.param.name); });

// How a change made while the file could not be read meets the stored value 500.
struct MergeCase {
    const char* name;
    // Empty means that no rule is set at all, which tests the store's default for a key.
    std::optional<SettingsStore::Merge> rule;
    SettingsStore::Value change;
    // Read back as an integer with default -1, so -1 stands for a value that is not a number.
    int stored; // what the file holds afterwards
};

class SettingsMerge : public SettingsStoreTest, public ::testing::WithParamInterface<MergeCase> {
protected:
    void TearDown() override
    {
        // The opener refers to a local variable of the test body, which has ended by now, so it
        // must be gone before the close can use it.
        store().setReadOpener(nullptr);
        SettingsStoreTest::TearDown();
    }
};

// Saves 500, makes the file unreadable, changes the key, then lets the flush read the file and
// merge. With KeepLarger a change to 100 leaves 500 and a change to 900 gives 900; with
// TakeThisRun, 100 replaces the 500.
TEST_P(SettingsMerge, LaysTheChangeOverTheFileByTheKeysRule)
{
    const MergeCase& c = GetParam();
    store().setIntegerForKey("record", 500);
    if (c.rule)
        store().setMergeRule("record", *c.rule);
    bool failing = true;
    store().setReadOpener([&failing](const char* path, int flags) {
        if (failing) {
            errno = EIO;
            return -1;
        }
        return ::open(path, flags);
    });
    // Without this the store would know the 500 from its own setter, and the change below would
    // not be made blind.
    reopen();
    if (const int* number = std::get_if<int>(&c.change))
        store().setIntegerForKey("record", *number);
    else
        store().setStringForKey("record", std::get<std::string>(c.change));
    failing = false;
    EXPECT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("record", -1), c.stored);
    store().setMergeRule("record", SettingsStore::Merge::TakeThisRun);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsMerge,
    ::testing::Values(MergeCase{"LargerKeepsTheStoredHigher", SettingsStore::Merge::KeepLarger, 100, 500},
                      MergeCase{"LargerTakesAHigherChange", SettingsStore::Merge::KeepLarger, 900, 900},
                      MergeCase{"LargerOfEqualValues", SettingsStore::Merge::KeepLarger, 500, 500},
                      // Not a number: nothing to compare, this run's value stands.
                      MergeCase{"LargerOfTextTakesThisRun", SettingsStore::Merge::KeepLarger, std::string("x"), -1},
                      MergeCase{"ThisRunTakesALowerChange", SettingsStore::Merge::TakeThisRun, 100, 100},
                      MergeCase{"NoRuleTakesThisRun", std::nullopt, 100, 100}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------
// Changes a failed write left unsaved
// ---------------------------------------------------------------------------------

// The data folder cannot be written for a while (a plain file stands where it should
// be), then can again: what is unsaved reaches the file at the next chance.
struct RetryCase {
    const char* name;
    // The action that should lead to the retry; it gets the store with two changes still unsaved.
    std::function<void(SettingsStore&)> chance;
};

class SettingsRetry : public SettingsStoreTest, public ::testing::WithParamInterface<RetryCase> { };

TEST_P(SettingsRetry, SavesTheChangesAtTheNextChance)
{
    const std::string folder = m_Temp / "data";
    // As a regular file stands under the folder's name, both setters below fail to save and their
    // values stay in memory.
    m_Temp.write("data", "in the way");
    store().open(folder + "/settings.txt");
    store().setIntegerForKey("Mode2_Record", 5069);
    store().setIntegerForKey("Top_Level", 22);
    // From here on the folder can be written, but the store is not told; the row's action must be
    // enough to save both values.
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    GetParam().chance(store());
    // Read straight from the disk and not through a reopened store, so that just what the row's
    // action wrote is checked.
    const std::string saved = test::TempFolder::read(folder + "/settings.txt");
    EXPECT_NE(saved.find("Mode2_Record\t5069"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Top_Level\t22"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsRetry,
                         ::testing::Values(RetryCase{"AnotherWrite",
                                                     [](SettingsStore& s) { s.setIntegerForKey("m_isSound", 1); }},
                                           RetryCase{"AFlush", [](SettingsStore& s) { EXPECT_TRUE(s.flush()); }},
                                           RetryCase{"TheClose", [](SettingsStore& s) { s.close(); }}),
                         [](const auto& row) { return std::string(row.param.name); });

// The setter's failed save is told as NotSaved. The close cannot save it either, and the value is
// lost with it, so that is told separately as LostAtClose.
TEST_F(SettingsStoreTest, ChangesStillUnsavedAtTheCloseAreTold)
{
    Problems problems;
    m_Temp.write("data", "in the way");
    store().open(m_Temp / "data/settings.txt");
    store().setIntegerForKey("Top_Level", 22);
    store().close();
    ASSERT_EQ(problems.heard.size(), 2u);
    EXPECT_EQ(problems.heard[0].first, SettingsStore::Problem::NotSaved);
    EXPECT_EQ(problems.heard[1].first, SettingsStore::Problem::LostAtClose);
    store().open(m_Path);
    store().close();
    EXPECT_EQ(problems.heard.size(), 2u) << "a close with everything saved says nothing";
}

// ---------------------------------------------------------------------------------
// Group writes
// ---------------------------------------------------------------------------------

struct GroupCase {
    const char* name;
    std::function<void(SettingsStore&)> change;
    // Must be in the order of the key list in the test, since the keys found are collected in that
    // order and the two vectors are compared element by element.
    std::vector<std::string> keysLeft;
};

class SettingsGroupWrite : public SettingsStoreTest, public ::testing::WithParamInterface<GroupCase> { };

TEST_P(SettingsGroupWrite, IsOneWrite)
{
    for (const char* key : {"m_BackMusicFlag", "m_isSound", "Mode1_Record", "Mode2_Record", "Top_Level", "other"})
        store().setIntegerForKey(key, 1);
    // Taken after the six setters, each of which writes on its own, so that just the row's change
    // is counted.
    const auto before = store().writeCount();
    GetParam().change(store());
    EXPECT_EQ(store().writeCount(), before + 1);
    reopen();
    std::vector<std::string> left;
    for (const char* key : {"m_BackMusicFlag", "m_isSound", "Mode1_Record", "Mode2_Record", "Top_Level", "other"})
        if (store().hasKey(key))
            left.push_back(key);
    EXPECT_EQ(left, GetParam().keysLeft);
}

// In the first row the setter has already written when flush is called, and flush writes nothing
// more. Removing five keys through removeKeys is one write, so a kill cannot leave just some of
// them removed.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsGroupWrite,
    ::testing::Values(
        GroupCase{"SetterThenFlush",
                  [](SettingsStore& s) {
                      s.setIntegerForKey("m_isSound", 0);
                      s.flush();
                  },
                  {"m_BackMusicFlag", "m_isSound", "Mode1_Record", "Mode2_Record", "Top_Level", "other"}},
        GroupCase{"RemoveSomeKeys",
                  [](SettingsStore& s) {
                      s.removeKeys({"m_BackMusicFlag", "m_isSound", "Mode1_Record", "Mode2_Record", "Top_Level"});
                  },
                  {"other"}},
        GroupCase{"RemoveAllKeys", [](SettingsStore& s) { s.removeAllKeys(); }, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------
// Reading under another type
// ---------------------------------------------------------------------------------

struct ConversionCase {
    const char* name;
    SettingsStore::Value stored;
    int asInteger; // default -1
    float asFloat; // default -1
    int asBool; // default true; -1 when the default is expected
    const char* asString; // default "-"
};

class SettingsConversion : public SettingsStoreTest, public ::testing::WithParamInterface<ConversionCase> { };

// Stores the value with the setter of its own type, reopens, then reads it through all four
// getters. The defaults differ from the converted values in nearly all rows; where bool leaves
// doubt, it is read twice.
TEST_P(SettingsConversion, GivesTheValueOrTheDefault)
{
    const ConversionCase& c = GetParam();
    if (const int* v = std::get_if<int>(&c.stored))
        store().setIntegerForKey("k", *v);
    else if (const bool* b = std::get_if<bool>(&c.stored))
        store().setBoolForKey("k", *b);
    else if (const float* f = std::get_if<float>(&c.stored))
        store().setFloatForKey("k", *f);
    else
        store().setStringForKey("k", std::get<std::string>(c.stored));
    reopen(); // the rules must hold for values read back from the file too

    EXPECT_EQ(store().getIntegerForKey("k", -1), c.asInteger);
    // NaN is not equal to itself, so EXPECT_EQ could not match it.
    if (std::isnan(c.asFloat))
        EXPECT_TRUE(std::isnan(store().getFloatForKey("k", -1.0f)));
    else
        EXPECT_EQ(store().getFloatForKey("k", -1.0f), c.asFloat);
    // Asked with both defaults, because one alone cannot tell a converted true from a default of
    // true. For "high score" the answers are true and then false, so nothing was converted; for 42
    // both are true.
    EXPECT_EQ(store().getBoolForKey("k", true), c.asBool == -1 ? true : c.asBool == 1);
    EXPECT_EQ(store().getBoolForKey("k", false), c.asBool == -1 ? false : c.asBool == 1);
    EXPECT_EQ(store().getStringForKey("k", "-"), c.asString);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A float is cut toward zero, 2.9 to 2 and -2.9 to -2, while 3e9 is above the largest int and
// gives the default. Text converts only when the whole of it is a number that fits: "-17" does,
// "12abc" and " 12" do not, and "2.5" gives a float but no integer. Numbers and bools have no text
// form, so reading them as a string gives the default "-".
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsConversion,
    ::testing::Values(ConversionCase{"Integer", 42, 42, 42.0f, 1, "-"},
                      ConversionCase{"IntegerZeroIsFalse", 0, 0, 0.0f, 0, "-"},
                      ConversionCase{"FloatTruncates", 2.9f, 2, 2.9f, 1, "-"},
                      ConversionCase{"NegativeFloatTruncatesTowardZero", -2.9f, -2, -2.9f, 1, "-"},
                      ConversionCase{"FloatOutOfIntRange", 3e9f, -1, 3e9f, 1, "-"},
                      ConversionCase{"FloatNotANumber", kNaN, -1, kNaN, -1, "-"},
                      ConversionCase{"True", true, 1, 1.0f, 1, "-"}, ConversionCase{"False", false, 0, 0.0f, 0, "-"},
                      ConversionCase{"IntegerText", std::string("-17"), -17, -17.0f, 1, "-17"},
                      ConversionCase{"RealText", std::string("2.5"), -1, 2.5f, -1, "2.5"},
                      ConversionCase{"TrueText", std::string("true"), -1, -1.0f, 1, "true"},
                      ConversionCase{"FalseText", std::string("false"), -1, -1.0f, 0, "false"},
                      ConversionCase{"Words", std::string("high score"), -1, -1.0f, -1, "high score"},
                      ConversionCase{"NumberThenText", std::string("12abc"), -1, -1.0f, -1, "12abc"},
                      ConversionCase{"BlanksAroundNumber", std::string(" 12"), -1, -1.0f, -1, " 12"},
                      ConversionCase{"IntegerTextOutOfRange", std::string("99999999999"), -1, 99999999999.0f, -1,
                                     "99999999999"},
                      ConversionCase{"NotANumberText", std::string("nan"), -1, -1.0f, -1, "nan"},
                      ConversionCase{"EmptyText", std::string(""), -1, -1.0f, -1, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::string bytes;
};

class SettingsDamaged : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> { };

// The first aside name is already taken, so the file must go to ".damaged.1" and the earlier one
// must keep its bytes. The later write then starts a new settings.txt and leaves both copies
// alone.
TEST_P(SettingsDamaged, LoadsEmptyAndIsKeptAside)
{
    const std::string bytes = GetParam().bytes;
    m_Temp.write("settings.txt", bytes);
    m_Temp.write("settings.txt.damaged", "an earlier damaged file");
    reopen();

    EXPECT_FALSE(store().hasKey("Top_Level"));
    EXPECT_EQ(test::TempFolder::read(m_Temp / "settings.txt.damaged.1"), bytes);
    EXPECT_EQ(test::TempFolder::read(m_Temp / "settings.txt.damaged"), "an earlier damaged file");

    store().setIntegerForKey("Top_Level", 3);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 3);
    EXPECT_EQ(test::TempFolder::read(m_Temp / "settings.txt.damaged.1"), bytes);
}

// A good file is a header line, entries of type, key and value with tabs between them, and a line
// "end". CutShort has nothing but whole, valid lines, so the missing "end" is the one sign that
// something was lost. A single bad line makes the whole file count as damaged, and nothing is
// taken from the rest of it.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsDamaged,
    ::testing::Values(DamagedCase{"Garbage", "\x01\x02 not settings"}, DamagedCase{"EmptyFile", ""},
                      DamagedCase{"NoHeader", "int\tTop_Level\t3\nend\n"},
                      DamagedCase{"CutShort", "zestora-settings 1\nint\tTop_Level\t3\n"},
                      DamagedCase{"CutInsideALine", "zestora-settings 1\nint\tTop_Le"},
                      DamagedCase{"LinesAfterTheEnd", "zestora-settings 1\nend\nint\tTop_Level\t3\n"},
                      DamagedCase{"UnknownType", "zestora-settings 1\ndate\tTop_Level\t3\nend\n"},
                      DamagedCase{"IntegerOutOfRange", "zestora-settings 1\nint\tTop_Level\t99999999999\nend\n"},
                      DamagedCase{"BadEscape", "zestora-settings 1\nstring\tk\tbad \\q escape\nend\n"},
                      DamagedCase{"MissingField", "zestora-settings 1\nint\tTop_Level\nend\n"},
                      DamagedCase{"OtherVersion", "zestora-settings 2\nend\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Line ends of carriage return and line feed are accepted, and so is an empty line after "end",
// while an entry after "end" makes a file damaged.
TEST_F(SettingsStoreTest, FileEditedOnAnotherSystemStillLoads)
{
    m_Temp.write("settings.txt", "zestora-settings 1\r\nint\tTop_Level\t7\r\nend\r\n\r\n");
    reopen();
    EXPECT_EQ(store().getIntegerForKey("Top_Level"), 7);
}

// ---------------------------------------------------------------------------------
// Killed while writing
// ---------------------------------------------------------------------------------

// Large enough that a write takes a while, so kills often land inside one.
std::string payloadFor(int n)
{
    // The digits of n are repeated until the line has at least 1024 characters. For n = 7 that is
    // 1024 sevens plus a tab and a line break, 1026 in all, and 16 such lines make 16416
    // characters. The tab and the line break also send each line through the escaping.
    std::string line;
    while (line.size() < 1024)
        line += std::to_string(n);
    line += "\t\n";
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += line;
    return text;
}

// Body of the child process, which ends by being killed. It goes on from the counter found in the
// file, so the numbers keep rising from one child to the next.
[[noreturn]] void writeForever(const std::string& path)
{
    SettingsStore& store = SettingsStore::instance();
    store.open(path);
    for (int n = store.getIntegerForKey("counter", 0) + 1;; ++n) {
        // Each setter is a write of its own, so a kill can fall between the two and leave payload
        // n + 1 beside counter n.
        store.setStringForKey("payload", payloadFor(n));
        store.setIntegerForKey("counter", n);
    }
}

TEST_F(SettingsStoreTest, KilledAtAnyMomentLeavesTheOldOrTheNewValue)
{
    // Closed before the fork, so that parent and child don't share an open store; each opens the
    // file for itself.
    store().close();
    // A fixed seed gives the same random numbers in each run; where a kill lands still depends on
    // the machine's speed.
    std::mt19937 random(20240611);
    // Kills must also come after some writes have finished, however slow this build
    // or this disk: the window widens while the writer makes no progress, and
    // narrows again while it does.
    int longestDelay = 2000;
    int last = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never come back from this call, or it would go on with the test as a
        // second parent and clean up the folder at its end.
        if (child == 0)
            writeForever(m_Path);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, longestDelay)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by another signal or an ordinary exit would mean that the writer failed by itself,
        // and the checks below would prove nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own at iteration " << iteration;

        // Opening also removes the temporary of a write that was cut off, which the count of files
        // below relies on.
        store().open(m_Path);
        const int counter = store().getIntegerForKey("counter", 0);
        // Children go on from the saved counter, so a smaller number would mean that a finished
        // write had been undone.
        ASSERT_GE(counter, last) << "a value went back at iteration " << iteration;
        if (store().hasKey("payload")) {
            // The payload is written just before its counter.
            const std::string payload = store().getStringForKey("payload");
            ASSERT_TRUE(payload == payloadFor(counter) || payload == payloadFor(counter + 1))
                << "counter " << counter << " with another payload at iteration " << iteration;
        }
        // One file if a write was ever finished, none if not. A damaged file set aside or a
        // temporary left behind would make it more.
        ASSERT_EQ(filesInFolder().size(), std::filesystem::exists(m_Path) ? 1u : 0u)
            << "a file was damaged or left behind at iteration " << iteration;
        store().close();
        // In microseconds. From 2000, a round without progress gives 2500, and at most 50000 is
        // reached; a round with progress gives 1900, and it stops shrinking at 1000.
        longestDelay = counter == last ? std::min(longestDelay + 500, 50000) : std::max(longestDelay - 100, 1000);
        last = counter;
    }
    // Had every kill come before the first finished write, all the checks above would have passed
    // on an empty folder.
    EXPECT_GT(last, 0) << "the writer never got a value to the disk";
}

// ---------------------------------------------------------------------------------
// Two games on one data folder
// ---------------------------------------------------------------------------------

// Both games open the same file holding best 500 (a record: the larger is kept),
// music 1 and other 7; the other game changes it and writes first, then this one.
struct SharedCase {
    const char* name;
    std::function<void(SettingsStore&)> otherGame;
    std::function<void(SettingsStore&)> thisGame;
    // The integers the file must give after both games have written.
    std::vector<std::pair<const char*, int>> expected; // -1: the key is absent
    friend void PrintTo(const SharedCase& row, std::ostream* out) { *out << row.name; }
};

class SettingsShared : public SettingsStoreTest, public ::testing::WithParamInterface<SharedCase> {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        store().setMergeRule("best", SettingsStore::Merge::KeepLarger);
        store().setIntegerForKey("best", 500);
        store().setIntegerForKey("music", 1);
        store().setIntegerForKey("other", 7);
        // After this the three values are ones read from the file and no longer changes of this
        // run, so only what a row does later counts as this game's change.
        reopen();
    }
    void TearDown() override
    {
        // The rule would otherwise stay on the shared instance and change how later tests merge
        // "best".
        store().setMergeRule("best", SettingsStore::Merge::TakeThisRun);
        SettingsStoreTest::TearDown();
    }
};

TEST_P(SettingsShared, NeitherGameLosesTheOthersChanges)
{
    // A second store in the same process plays the other game. Merge rules belong to a store, so
    // it needs its own for "best".
    SettingsStore other;
    other.setMergeRule("best", SettingsStore::Merge::KeepLarger);
    other.open(m_Path);
    GetParam().otherGame(other);
    EXPECT_TRUE(other.flush());
    // This store read the file before the other game wrote, so what it holds is out of date. Its
    // write has to meet the file as it is now and lay just its own changes over it.
    GetParam().thisGame(store());
    EXPECT_TRUE(store().flush());
    other.close();
    reopen();
    for (const auto& [key, value] : GetParam().expected)
        EXPECT_EQ(store().getIntegerForKey(key, -1), value) << key;
}

// When both changed "best", 2111 against 1500 gives 2111 whichever game wrote last. The switch has
// no rule, so the last writer's 2 wins over 0. Lowering "best" from 500 to 100 holds, because the
// file still had the value this game had read. Removing everything also takes mode1, which this
// game had never seen.
INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsShared,
                         ::testing::Values(SharedCase{"KeysEachGameChanged",
                                                      [](SettingsStore& s) { s.setIntegerForKey("mode1", 2111); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("mode2", 5000); },
                                                      {{"mode1", 2111}, {"mode2", 5000}, {"best", 500}, {"other", 7}}},
                                           SharedCase{"TheOtherBeatTheRecordFurther",
                                                      [](SettingsStore& s) { s.setIntegerForKey("best", 2111); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("best", 1500); },
                                                      {{"best", 2111}}},
                                           SharedCase{"ThisGameBeatItFurther",
                                                      [](SettingsStore& s) { s.setIntegerForKey("best", 1500); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("best", 2111); },
                                                      {{"best", 2111}}},
                                           // The rule is for values that met elsewhere: a game may still lower its own.
                                           SharedCase{"ThisGameLowersARecordNobodyElseTouched",
                                                      [](SettingsStore& s) { s.setIntegerForKey("music", 1); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("best", 100); },
                                                      {{"best", 100}}},
                                           SharedCase{"BothSetASwitch",
                                                      [](SettingsStore& s) { s.setIntegerForKey("music", 0); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("music", 2); },
                                                      {{"music", 2}}},
                                           SharedCase{"OnlyTheOtherSetTheSwitch",
                                                      [](SettingsStore& s) { s.setIntegerForKey("music", 0); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("mode2", 5); },
                                                      {{"music", 0}, {"mode2", 5}}},
                                           SharedCase{"TheOtherRemovedAKey",
                                                      [](SettingsStore& s) { s.removeKey("other"); },
                                                      [](SettingsStore& s) { s.setIntegerForKey("mode2", 5); },
                                                      {{"other", -1}, {"mode2", 5}}},
                                           SharedCase{"ThisGameDeletedEverything",
                                                      [](SettingsStore& s) { s.setIntegerForKey("mode1", 2111); },
                                                      [](SettingsStore& s) { s.removeAllKeys(); },
                                                      {{"mode1", -1}, {"best", -1}, {"music", -1}}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The next number the other end of a pipe sent; -1 once it has gone.
int waitForWord(int fd)
{
    int value = -1;
    return ::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value) ? value : -1;
}

// Another game in the middle of its own write (it has read the file and holds the
// folder's lock while it makes its new one): this game's write waits for it, then
// meets what it wrote.
TEST_F(SettingsStoreTest, AWriteWaitsForTheOtherGamesWriteAndKeepsIt)
{
    // Puts mode2 1 into the file, the value the other game is then supposed to have read.
    store().setIntegerForKey("mode2", 1);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stays held until the child's end: _exit runs no destructors, so the lock goes with the
        // process, after the rename.
        FolderLock lock(m_Temp.path().string());
        // Tells the parent whether the lock was obtained. The parent starts its write only after
        // this word, so the lock is surely held before that write begins.
        int word = lock.held() ? 1 : 0;
        if (::write(pipeFds[1], &word, sizeof word) != static_cast<ssize_t>(sizeof word))
            ::_exit(2);
        ::usleep(300 * 1000);
        const std::string temp = m_Path + ".theirs";
        // The other game's whole file, made from what it had read: mode2 is still 1 and mode1 is
        // new. It is written under another name and renamed, as the store does.
        m_Temp.write("settings.txt.theirs", "zestora-settings 1\nint\tmode1\t2111\nint\tmode2\t1\nend\n");
        ::_exit(std::rename(temp.c_str(), m_Path.c_str()) == 0 ? 0 : 3);
    }
    ASSERT_EQ(waitForWord(pipeFds[0]), 1) << "the other game has the lock";
    // Runs while the child sleeps with the lock held. If it did not wait, it would save 5000
    // first, and the child's rename would then put its file with mode2 1 over it.
    store().setIntegerForKey("mode2", 5000);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // An exit code of 2 means that the child could not send its word, 3 that its rename failed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reopen();
    // mode1 came from the other game during the wait, so finding it shows that the file was read
    // again under the lock and not just written over.
    EXPECT_EQ(store().getIntegerForKey("mode1"), 2111);
    EXPECT_EQ(store().getIntegerForKey("mode2"), 5000);
}

// A game writes a value every moment it can, with a frame of play between writes.
[[noreturn]] void countForever(const std::string& path, const char* key, int reportFd)
{
    SettingsStore& store = SettingsStore::instance();
    store.open(path);
    for (int n = 1;; ++n) {
        store.setIntegerForKey(key, n);
        // Sent after the setter has returned, so a number in the pipe is already in the file. A
        // kill between the two leaves the file one ahead of the last number sent.
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            ::_exit(2);
        ::usleep(1000);
    }
}

// One game is killed at a random moment, often inside a write and holding the lock,
// while the other keeps writing: the survivor's writes all succeed (the lock went
// with the killed game), and the file keeps both games' last values.
TEST_F(SettingsStoreTest, AGameKilledWhileTheOtherWritesCostsNeitherItsValues)
{
    store().close();
    std::mt19937 random(20270104);
    for (int iteration = 0; iteration < 12; ++iteration) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            countForever(m_Path, "killed", pipeFds[1]);
        }
        ::close(pipeFds[1]);
        store().open(m_Path);
        // Falls between the 2nd and the 12th of 16 writes, so the survivor makes at least four
        // more after the kill and would get stuck on a lock that had stayed behind.
        const int killAt = std::uniform_int_distribution<int>(2, 12)(random);
        int survivor = 0;
        for (int n = 1; n <= 16; ++n) {
            store().setIntegerForKey("survivor", ++survivor);
            // The count starts at zero with the open, so after n setters it is n only if each of
            // them reached the disk at its first try.
            ASSERT_EQ(store().writeCount(), static_cast<std::uint64_t>(n)) << "at iteration " << iteration;
            if (n == killAt)
                ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int reported = 0;
        // Numbers sent before the kill are still in the pipe, and the last one is kept. The loop
        // can end because the parent closed its own write end after the fork; with that still
        // open, read would wait for ever.
        for (int word; (word = waitForWord(pipeFds[0])) > 0;)
            reported = word;
        ::close(pipeFds[0]);
        store().close();

        store().open(m_Path);
        EXPECT_EQ(store().getIntegerForKey("survivor"), survivor) << "at iteration " << iteration;
        const int killed = store().getIntegerForKey("killed");
        // One more than reported is right too: the kill then came after the save and before the
        // report. If the child died before saving anything, both are 0.
        EXPECT_TRUE(killed == reported || killed == reported + 1)
            << "the killed game's last value " << reported << ", the file " << killed << " at iteration " << iteration;
        // The next child counts from 1 again, so values left from this round would spoil its
        // comparison.
        store().removeAllKeys();
        store().close();
    }
}

} // namespace
} // namespace zen
