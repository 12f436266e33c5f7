// What a recording keeps of the settings a run found: the file's bytes when a regular
// file stands there, nothing otherwise, as the store itself then reads no settings. A
// replay that met other settings would play another game.
#include "shell/GameBoot.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

struct FoundCase {
    const char* name;
    std::function<void(const zen::test::TempFolder& folder)> make;
    std::optional<std::string> found;
};

class SettingsAsFound : public ::testing::TestWithParam<FoundCase> { };

TEST_P(SettingsAsFound, AreTheBytesOfARegularFileOnly)
{
    const zen::test::TempFolder folder;
    GetParam().make(folder);
    EXPECT_EQ(shell::SettingsAsFound(folder.path().string()), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, SettingsAsFound,
    ::testing::Values(
        FoundCase{"Absent", [](const auto&) {}, std::nullopt},
        FoundCase{"AFile", [](const auto& folder) { folder.write("settings.txt", "zestora-settings 1\nend\n"); },
                  "zestora-settings 1\nend\n"},
        FoundCase{"AnEmptyFile", [](const auto& folder) { folder.write("settings.txt", ""); }, ""},
        FoundCase{"AFolder",
                  [](const auto& folder) { std::filesystem::create_directory(folder.path() / "settings.txt"); },
                  std::nullopt},
        // Opening one to read would wait for a writer that never comes.
        FoundCase{"AFifo", [](const auto& folder) { ::mkfifo(folder.file("settings.txt").c_str(), 0600); },
                  std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
