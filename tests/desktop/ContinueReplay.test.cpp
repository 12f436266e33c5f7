// A level about to be lost, continued after a simulated video: the desktop host ends
// the video on game time, so the recorded run replays to the same line, and only a
// watched video lets the knife thrown afterwards fly.
#include "desktop/GameRun.h"

#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace desktop;
using namespace desktop::test;

InputEvent At(std::uint64_t frame, InputType type, float designX, float designY)
{
    return {frame, type, designX, 480.0f - designY};
}

struct VideoCase {
    const char* name;
    const char* videoEnd;
    int endStatus;
    int knivesThrown;
};

class ContinueReplay : public ::testing::TestWithParam<VideoCase> {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }

    TempFolder m_Data;
    TempFolder m_Work;
};

TEST_P(ContinueReplay, ARunWithAVideoReplaysToTheSameLine)
{
    const VideoCase& c = GetParam();
    // Level 1 of a fresh process is a 24-second level: it runs out at about 31 s and,
    // with two lives, offers the video.
    Options options;
    options.headless = true;
    options.dataDir = m_Data.path().string();
    options.recordFile = m_Work.file("session.jsonl");
    options.play = true;
    options.playMode = 2;
    options.playLevel = 1;
    options.playLives = 2;
    options.host.videoSeconds = 2.0;
    options.host.videoEndStatus = c.endStatus;
    options.shaping = {{"play", ""},   {"mode", "2"},          {"level", "1"},
                       {"lives", "2"}, {"video-seconds", "2"}, {"video-end", c.videoEnd}};
    const std::vector<InputEvent> script = {
        At(1940, InputType::TouchDown, 400, 210), At(1941, InputType::TouchUp, 400, 210), // the video
        At(2200, InputType::TouchDown, 60, 240),  At(2201, InputType::TouchMove, 60, 240),
        At(2202, InputType::TouchUp, 60, 240), // a knife thrown flat to the right
    };

    std::ostringstream out, err;
    {
        GameRun run(options, RunHooks{}, out, err);
        ASSERT_TRUE(run.prepare(false)) << err.str();
        run.deliverLive({0, InputType::View, 800, 480});
        for (std::uint64_t frame = 0; frame < 2400; ++frame) {
            for (const InputEvent& event : script) {
                if (event.frame == frame)
                    run.deliverLive(event);
            }
            run.step();
        }
        ASSERT_EQ(run.finish(), 0) << err.str();
    }
    const std::string recorded = LastLine(out.str());
    GameGlobalMgr::instance()->ResetToUnloadedState();
    EXPECT_NE(recorded.find("\"knives_thrown\":" + std::to_string(c.knivesThrown) + ","), std::string::npos)
        << recorded;

    Options replay;
    replay.headless = true;
    replay.replayFile = options.recordFile;
    std::ostringstream again, againErr;
    EXPECT_EQ(RunGame(replay, RunHooks{}, again, againErr), 0) << againErr.str();
    EXPECT_EQ(WithoutWallTime(LastLine(again.str())), WithoutWallTime(recorded));
}

const VideoCase kVideoCases[] = {
    {"watched_continues", "watched", 1, 1},
    {"skipped_ends_the_level", "skipped", 2, 0},
};

INSTANTIATE_TEST_SUITE_P(DesktopHost, ContinueReplay, testing::ValuesIn(kVideoCases),
                         [](const testing::TestParamInfo<VideoCase>& row) { return std::string(row.param.name); });

} // namespace
