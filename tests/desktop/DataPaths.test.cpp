// Where the desktop keeps the player's data when no folder is given.
#include "desktop/DataPaths.h"

#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace desktop;
using namespace desktop::test;

// Sets an environment variable (nullopt: unsets it) for as long as it lives.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<std::string> value)
        : m_Name(name)
    {
        if (const char* was = std::getenv(name))
            m_Was = was;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (m_Was)
            ::setenv(m_Name, m_Was->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Was;
};

struct DataDirCase {
    const char* name;
    std::optional<std::string> xdgDataHome; // below the temporary folder; nullopt: unset
    std::string expected; // below the temporary folder
    friend void PrintTo(const DataDirCase& row, std::ostream* out) { *out << row.name; }
};

class DefaultDataFolder : public ::testing::TestWithParam<DataDirCase> { };

TEST_P(DefaultDataFolder, FollowsTheXdgRule)
{
    const TempFolder home;
    const DataDirCase& c = GetParam();
    const EnvironmentValue homeValue("HOME", home.path().string());
    const EnvironmentValue xdg(
        "XDG_DATA_HOME",
        c.xdgDataHome ? std::optional<std::string>(c.xdgDataHome->empty() ? "" : home / *c.xdgDataHome) : std::nullopt);
    const std::string folder = DefaultDataDir();
    EXPECT_EQ(folder, home / c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Desktop, DefaultDataFolder,
                         ::testing::Values(DataDirCase{"Unset", std::nullopt, ".local/share/brimlake/zestora/"},
                                           // Empty means unset: not a folder named "" at the top of the file system.
                                           DataDirCase{"Empty", std::string(), ".local/share/brimlake/zestora/"},
                                           DataDirCase{"AFolder", std::string("data"), "data/brimlake/zestora/"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
