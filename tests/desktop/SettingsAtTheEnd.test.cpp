// A run whose settings cannot be written for a while: what it changed is written again
// at the end once the data folder takes writes, and the player is told at the end
// when it still does not.
#include "desktop/DesktopTestSupport.h"
#include "desktop/GameRun.h"

#include <gtest/gtest.h>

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
    // A folder where the settings file should be: every write fails until it goes.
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
    EXPECT_NE(said.find("cannot be saved"), std::string::npos) << "the first failure, as it came: " << said;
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

} // namespace
