// The user's data folder, found without SDL: where SDL's preference path has always put
// it ($XDG_DATA_HOME/brimlake/zestora/, else ~/.local/share/brimlake/zestora/), every
// missing folder on the way made for the owner alone, and "" when the environment names
// no home at all.
#include "desktop/DataPaths.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets or unsets a variable for one test and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

struct DataDirCase {
    const char* name;
    const char* xdg;  // "<tmp>" stands for the test's folder; null: unset
    const char* home; // likewise
    const char* want; // under the test's folder; null: no folder
};

const DataDirCase kCases[] = {
    {"xdg_named", "<tmp>/data", "<tmp>/home", "data/brimlake/zestora/"},
    {"xdg_with_a_slash", "<tmp>/data/", "<tmp>/home", "data/brimlake/zestora/"},
    {"home_without_xdg", nullptr, "<tmp>/home", "home/.local/share/brimlake/zestora/"},
    {"empty_xdg_is_unset", "", "<tmp>/home", "home/.local/share/brimlake/zestora/"},
    {"relative_xdg_is_unset", "data", "<tmp>/home", "home/.local/share/brimlake/zestora/"},
    {"neither", nullptr, nullptr, nullptr},
    {"empty_home", nullptr, "", nullptr},
};

class DefaultDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

std::optional<std::string> Expand(const char* value, const std::string& tmp)
{
    if (!value)
        return std::nullopt;
    std::string text = value;
    if (text.rfind("<tmp>", 0) == 0)
        text = tmp + text.substr(5);
    return text;
}

TEST_P(DefaultDataDirTest, NamesAndMakesTheFolder)
{
    const DataDirCase& c = GetParam();
    zen::test::TempFolder work("zestora-datadir");
    const std::string tmp = work.path().string();
    ScopedVariable xdg("XDG_DATA_HOME", Expand(c.xdg, tmp));
    ScopedVariable home("HOME", Expand(c.home, tmp));
    const std::string folder = desktop::DefaultDataDir();
    if (!c.want) {
        EXPECT_EQ(folder, "");
        return;
    }
    EXPECT_EQ(folder, tmp + "/" + c.want);
    struct stat info{};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the player's alone";
    EXPECT_EQ(desktop::DefaultDataDir(), folder) << "a second call finds it made";
}

INSTANTIATE_TEST_SUITE_P(DataPaths, DefaultDataDirTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DataDirCase>& row) { return std::string(row.param.name); });

} // namespace
