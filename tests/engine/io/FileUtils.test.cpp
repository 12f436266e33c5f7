/*
 * Checks how FileUtils turns names into full paths and reads bytes, using real files in temporary
 * folders. FileUtils is one shared object, so the fixture saves its search paths, sets two folders
 * of its own and puts the old paths back after each test; a test that sets the problem handler or
 * the writable folder undoes that itself. Lookups answer with a full path, or an empty string for
 * a name not found, and reads answer with an optional that is empty on failure. Several tests
 * depend on the order of writes, lookups and path changes, because found paths are remembered.
 */
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zen {
namespace {

// Two content folders searched in order, the first named as players' folders are
// (non-ASCII), the second given without its trailing slash.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& files = FileUtils::instance();
        m_OldPaths = files.getSearchPaths();
        m_First = m_Temp / "Données de jeu ゲーム";
        m_Second = m_Temp / "second";
        std::filesystem::create_directories(m_First);
        std::filesystem::create_directories(m_Second);
        // One path ends in a slash and the other does not, so lookups in the second folder pass
        // only if the missing slash is put in when the name is joined on.
        files.setSearchPaths({m_First + "/", m_Second});
    }
    void TearDown() override { FileUtils::instance().setSearchPaths(m_OldPaths); }

    const FileUtils& files() const { return FileUtils::instance(); }

    test::TempFolder m_Temp;
    std::string m_First, m_Second;

private:
    std::vector<std::string> m_OldPaths;
};

TEST_F(FileUtilsTest, NamesResolveInTheFirstSearchPathHoldingThem)
{
    // The same name goes into both folders with different contents, so both the path and the text
    // show which folder won.
    const std::string inBoth = m_Temp.write("Données de jeu ゲーム/both.txt", "first");
    m_Temp.write("second/both.txt", "second");
    const std::string onlySecond = m_Temp.write("second/EXP/only.plist", "x");
    const std::string accented = m_Temp.write("Données de jeu ゲーム/fruit é.png", "y");

    EXPECT_EQ(files().fullPathForFilename("both.txt"), inBoth);
    EXPECT_EQ(files().fullPathForFilename("EXP/only.plist"), onlySecond);
    EXPECT_EQ(files().fullPathForFilename("fruit é.png"), accented);
    EXPECT_EQ(files().getStringFromFile("both.txt"), "first");
    EXPECT_EQ(files().fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_TRUE(files().isFileExist("EXP/only.plist"));
    EXPECT_FALSE(files().isFileExist("missing.txt"));
}

// A front end says which content file the game had to do without.
TEST_F(FileUtilsTest, ContentThatCannotBeHadIsToldByName)
{
    std::vector<std::string> told;
    FileUtils::instance().setContentProblemHandler(
        [&told](const std::string& name, const std::string& problem) { told.push_back(name + " " + problem); });
    m_Temp.write("second/there.plist", "<plist><dict/></plist>");
    // This file can be read but its XML stops inside the dict, so the failure comes from parsing
    // and is told as damaged, not missing.
    m_Temp.write("second/cut.plist", "<plist><dict><key>a</key>");
    test::TempFolder elsewhere;
    const std::string ownFile = elsewhere / "settings.txt";

    EXPECT_TRUE(files().getDataFromFile("there.plist"));
    EXPECT_TRUE(propertyListFromFile("there.plist"));
    EXPECT_FALSE(files().getDataFromFile("gone.png"));
    EXPECT_FALSE(propertyListFromFile("cut.plist"));
    EXPECT_FALSE(files().getDataFromFile(ownFile)); // the caller's own file: it says what it lacks
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns. The next read then fails with no handler set and must add nothing to the list.
    FileUtils::instance().setContentProblemHandler(nullptr);
    EXPECT_FALSE(files().getDataFromFile("gone.png"));
    EXPECT_EQ(told, (std::vector<std::string>{"gone.png is missing", "cut.plist is damaged"}));
}

TEST_F(FileUtilsTest, WhereANameWasFoundIsRememberedUntilThePathsChange)
{
    const std::string inSecond = m_Temp.write("second/atlas.plist", "second");
    EXPECT_EQ(files().fullPathForFilename("atlas.plist"), inSecond);
    // A copy put in the first folder afterwards is not seen: the file system is not
    // asked again for a name already found.
    const std::string inFirst = m_Temp.write("Données de jeu ゲーム/atlas.plist", "first");
    EXPECT_EQ(files().fullPathForFilename("atlas.plist"), inSecond);

    FileUtils::instance().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("atlas.plist"), inFirst);
    // The path into the first folder is remembered at this point, so finding the second copy
    // proves that setting the paths forgets it.
    FileUtils::instance().setSearchPaths({m_Second});
    EXPECT_EQ(files().fullPathForFilename("atlas.plist"), inSecond);
    // An added path goes to the end of the order: the second folder is still asked first and its
    // copy wins.
    FileUtils::instance().addSearchPath(m_First);
    EXPECT_EQ(files().getStringFromFile("atlas.plist"), "second");
    FileUtils::instance().setSearchPaths({m_First});
    EXPECT_EQ(files().getStringFromFile("atlas.plist"), "first");
}

TEST_F(FileUtilsTest, ANameNotFoundIsAskedForAgain)
{
    EXPECT_FALSE(files().isFileExist("late.txt"));
    const std::string late = m_Temp.write("second/late.txt", "here");
    EXPECT_EQ(files().fullPathForFilename("late.txt"), late);
    EXPECT_EQ(files().getStringFromFile("late.txt"), "here");
}

TEST_F(FileUtilsTest, AFolderIsNotAFile)
{
    // A folder bearing the wanted name stands in the first search path; the lookup has to pass
    // over it and go on to the real file in the second.
    std::filesystem::create_directories(m_First + "/atlas.plist");
    const std::string file = m_Temp.write("second/atlas.plist", "data");

    EXPECT_EQ(files().fullPathForFilename("atlas.plist"), file);
    EXPECT_FALSE(files().isFileExist(m_First + "/atlas.plist"));
    EXPECT_EQ(files().getDataFromFile(m_First + "/atlas.plist"), std::nullopt);
    EXPECT_EQ(files().getStringFromFile(m_First), std::nullopt);
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsGiven)
{
    test::TempFolder elsewhere;
    const std::string outside = elsewhere.write("ailleurs/é.txt", "abs");
    // A decoy at the place reached by joining the absolute name onto a search path; reading its
    // text instead of "abs" would show that the name was joined.
    m_Temp.write("second/" + outside, "never looked up in a search path");

    EXPECT_EQ(files().fullPathForFilename(outside), outside);
    EXPECT_EQ(files().getStringFromFile(outside), "abs");
    EXPECT_EQ(files().fullPathForFilename(elsewhere / "none.txt"), "");
}

TEST_F(FileUtilsTest, ReadsBytesExactly)
{
    // The length is given because the bytes include zeros: without it the string would end at the
    // first one, after 8 of the 15 bytes.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff end", 15);
    m_Temp.write("second/image.png", bytes);
    m_Temp.write("second/empty.txt", "");

    const auto data = files().getDataFromFile("image.png");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
    EXPECT_EQ(files().getStringFromFile("image.png"), bytes);

    const auto empty = files().getDataFromFile("empty.txt");
    ASSERT_TRUE(empty) << "an empty file is a file";
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(files().getDataFromFile("missing.txt"), std::nullopt);
}

TEST_F(FileUtilsTest, LargeFileIsReadWhole)
{
    // 307207 bytes, 7 past a multiple of 4096, so the last block is a partial one. The pattern
    // repeats every 251 bytes, which does not divide a power of two, so a block lost or read twice
    // would shift it and show.
    std::string bytes(300 * 1024 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 % 251);
    m_Temp.write("second/big.bin", bytes);

    EXPECT_EQ(files().getStringFromFile("big.bin"), bytes);
}

TEST_F(FileUtilsTest, FilesOfEverySizeAreReadWhole)
{
    // About the sizes where a read fills its room exactly, and a file under /proc that
    // reports a size of 0 but has bytes.
    for (size_t size : {size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{65536}, size_t{65537}}) {
        // Distinct first and last bytes reveal a cut or shifted end. At size 1 both are the same
        // byte, which ends up as 'b'.
        std::string bytes(size, 'z');
        bytes.front() = 'a';
        bytes.back() = 'b';
        const std::string file = m_Temp.write("second/sized.bin", bytes);
        EXPECT_EQ(files().getStringFromFile(file), bytes) << size << " bytes";
        const auto data = files().getDataFromFile(file);
        ASSERT_TRUE(data) << size << " bytes";
        EXPECT_EQ(data->size(), size);
    }
    const auto status = files().getStringFromFile("/proc/self/status");
    ASSERT_TRUE(status);
    // The leading newline ties the match to a line that starts with Pid, so PPid or TracerPid
    // cannot satisfy it.
    EXPECT_NE(status->find("\nPid:"), std::string::npos);
}

TEST_F(FileUtilsTest, FullPathsIntoContentAreRememberedOthersAskedAfresh)
{
    test::TempFolder elsewhere;
    const std::string oldWritable = files().getWritablePath();
    FileUtils::instance().setWritablePath(m_Second + "/saves/");
    struct Case {
        std::string path;
        // Whether the path is still given once its file has been deleted.
        bool remembered;
    };
    // The first entry's write creates the fx folder that the path with ".." in the third one
    // passes through.
    const Case cases[] = {
        {m_Temp.write("second/fx/spark.png", "png"), true},
        {m_Temp.write("second/saves/scores.json", "{}"), false}, // the writable folder
        {m_Temp.write("second/fx/../up.png", "png"), false},
        {elsewhere.write("own.txt", "own"), false},
    };
    // Asking once gives each path its chance to be remembered. With the files then deleted, a path
    // that still comes back can only be from memory, and an empty answer means the disk was asked
    // again.
    for (const Case& c : cases)
        ASSERT_EQ(files().fullPathForFilename(c.path), c.path);
    for (const Case& c : cases)
        std::filesystem::remove(c.path);
    for (const Case& c : cases)
        EXPECT_EQ(files().fullPathForFilename(c.path), c.remembered ? c.path : "") << c.path;
    // TearDown restores only the search paths, so the writable folder is put back here.
    FileUtils::instance().setWritablePath(oldWritable);
}

TEST_F(FileUtilsTest, UnreadableFileGivesNothing)
{
    const std::string file = m_Temp.write("second/locked.txt", "secret");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // Permission bits do not stop root, so for such a user the file stays readable and the test
    // has nothing to check.
    if (::access(file.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running with the right to read any file";

    EXPECT_EQ(files().getDataFromFile("locked.txt"), std::nullopt);
    EXPECT_EQ(files().getStringFromFile(file), std::nullopt);
}

TEST(FileUtilsExecutable, FolderHoldsTheRunningProgram)
{
    const std::string folder = FileUtils::executableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The trailing slash lets the name be joined on directly. Comparing with /proc/self/exe by
    // file identity, not by text, holds even if the two paths are spelled differently.
    EXPECT_TRUE(std::filesystem::equivalent(folder + program_invocation_short_name, "/proc/self/exe"));
}

} // namespace
} // namespace zen
