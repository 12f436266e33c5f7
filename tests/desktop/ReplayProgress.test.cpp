// A long replay's progress on standard error: nothing for a short one, then a line now
// and then (rewritten in place in a terminal), and a last line when it ends.
#include "desktop/ReplayProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using desktop::ReplayProgress;

TEST(ReplayProgress, ShortReplaysSayNothing)
{
    std::ostringstream err;
    ReplayProgress progress(ReplayProgress::Style::Lines, 600, err);
    progress.update(300, 1.0);
    progress.update(600, 2.5);
    progress.finish(600, 2.5);
    EXPECT_EQ(err.str(), "");
}

TEST(ReplayProgress, ALongReplayShowsHowFarItHasCome)
{
    std::ostringstream plain;
    ReplayProgress lines(ReplayProgress::Style::Lines, 2000000000, plain);
    lines.update(60000, 2.0); // not yet
    lines.update(120000, 4.0);
    lines.update(200000, 9.0); // too soon after the last line
    lines.update(450000, 15.0);
    lines.finish(500000, 16.0); // stopped early
    EXPECT_EQ(plain.str(),
              "replay: frame 120000 of 2000000000 (0.0 %), 30000 frames/s, 18 h 31 min left\n"
              "replay: frame 450000 of 2000000000 (0.0 %), 30000 frames/s, 18 h 30 min left\n"
              "replay: frame 500000 of 2000000000 (0.0 %), 31250 frames/s, 17 h 46 min left\n");

    std::ostringstream terminal;
    ReplayProgress rewritten(ReplayProgress::Style::Terminal, 400000, terminal);
    rewritten.update(100000, 4.0);
    rewritten.update(110000, 4.2); // too soon
    rewritten.update(200000, 8.0);
    rewritten.finish(400000, 16.0);
    EXPECT_EQ(terminal.str(),
              "\rreplay: frame 100000 of 400000 (25.0 %), 25000 frames/s, 12 s left\033[K"
              "\rreplay: frame 200000 of 400000 (50.0 %), 25000 frames/s, 8 s left\033[K"
              "\rreplay: frame 400000 of 400000 (100.0 %), 25000 frames/s, done in 16 s\033[K\n");
}

} // namespace
