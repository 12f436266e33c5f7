// A run whose settings cannot be written for a while: what it changed is written again
// at the end once the data folder takes writes, and the player is told at the end
// when it still does not.
#include "desktop/DesktopTestSupport.h"
#include "desktop/GameRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using namespace desktop;
using namespace desktop::test;

struct EndCase {
    const char* name;
    bool writableBeforeTheEnd;
};

class SettingsAtTheEndTest : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }

    TempFolder m_Data;
};

TEST_P(SettingsAtTheEndTest, UnsavedChangesAreWrittenAtTheEndOrTold)
{
    // A folder where the settings file should be: it cannot be read, so every write
    // is held back until it goes.
    const std::filesystem::path settings = m_Data.path() / "settings.txt";
    std::filesystem::create_directory(settings);
    Options options;
    options.headless = true;
    options.dataDir = m_Data.path().string();
    options.seconds = 1.0;
    RunHooks hooks;
    hooks.afterLaunch = RunTestScene;
    std::ostringstream out;
    std::ostringstream err;
    {
        GameRun run(options, hooks, out, err);
        ASSERT_TRUE(run.prepare(false)) << err.str();
        run.deliverLive({0, InputType::View, 800, 480});
        while (!run.done()) {
            if (run.frames() == 10)
                run.deliverLive({10, InputType::KeyUp, 0, 0, zen::KeyCode::Back}); // stores the level reached
            if (run.frames() == 30 && GetParam().writableBeforeTheEnd)
                std::filesystem::remove(settings);
            run.step();
        }
        EXPECT_EQ(run.finish(), 0) << err.str();
    }
    const std::string said = err.str();
    EXPECT_NE(said.find("cannot be read (" + std::string(std::strerror(EISDIR)) + ")"), std::string::npos)
        << "the first failure, as it came: " << said;
    if (GetParam().writableBeforeTheEnd) {
        EXPECT_NE(ReadText(settings.string()).find("Top_Level\t1"), std::string::npos);
        EXPECT_EQ(said.find("were not saved"), std::string::npos) << said;
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(settings));
        EXPECT_NE(said.find("were not saved"), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, SettingsAtTheEndTest,
                         ::testing::Values(EndCase{"WritableAgain", true}, EndCase{"NeverWritable", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The player's file is away at launch (a folder in its place) and comes back during
// the run, which reads nothing more of the settings: the final line, the store's last
// read, shows the file's records, not the defaults the run started from.
TEST(SettingsReadLate, TheFinalLineShowsTheValuesOfTheLastRead)
{
    GameGlobalMgr::instance()->ResetToUnloadedState();
    TempFolder data;
    const std::filesystem::path settings = data.path() / "settings.txt";
    const std::string away = data.write("away.txt",
                                        "zestora-settings 1\nint\tMode1_Record\t700\n"
                                        "int\tMode2_Record\t5000\nint\tTop_Level\t20\nend\n");
    std::filesystem::create_directory(settings);
    Options options;
    options.headless = true;
    options.dataDir = data.path().string();
    options.seconds = 1.0;
    RunHooks hooks;
    hooks.afterLaunch = RunTestScene;
    std::ostringstream out;
    std::ostringstream err;
    {
        GameRun run(options, hooks, out, err);
        ASSERT_TRUE(run.prepare(false)) << err.str();
        run.deliverLive({0, InputType::View, 800, 480});
        while (!run.done()) {
            if (run.frames() == 30) {
                std::filesystem::remove(settings);
                std::filesystem::rename(away, settings);
            }
            run.step();
        }
        EXPECT_EQ(run.finish(), 0) << err.str();
    }
    GameGlobalMgr::instance()->ResetToUnloadedState();
    const std::string line = LastLine(out.str());
    EXPECT_NE(line.find("\"mode1_record\":700,\"mode2_record\":5000,\"top_level\":20,"), std::string::npos) << line;
}

} // namespace
