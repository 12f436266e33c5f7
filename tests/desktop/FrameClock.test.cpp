// The frame clock: whole fixed frames from wall time, at most a few after a stall.
#include "desktop/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxCatchUp = 4;

struct ClockCase {
    const char* name;
    std::vector<double> elapsed; // wall time between loops
    std::vector<int> frames; // frames run after each
};

void PrintTo(const ClockCase& row, std::ostream* out)
{
    *out << row.name;
}

class FrameClockCases : public ::testing::TestWithParam<ClockCase> { };

TEST_P(FrameClockCases, PaysOutWholeFrames)
{
    desktop::FrameClock clock(kFrame, kMaxCatchUp);
    std::vector<int> frames;
    for (double elapsed : GetParam().elapsed)
        frames.push_back(clock.advance(elapsed));
    EXPECT_EQ(frames, GetParam().frames);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Loops, FrameClockCases,
                         ::testing::Values(
                             // A display a little faster than the game: now and then a loop with no frame.
                             ClockCase{"FastDisplay", {0.015, 0.015, 0.015, 0.015, 0.015}, {0, 1, 1, 1, 1}},
                             // A slower display: now and then two frames in one loop.
                             ClockCase{"SlowDisplay", {0.027, 0.027, 0.027, 0.027}, {1, 2, 1, 2}},
                             // A stall of a second runs four frames, not sixty, and then the game goes on
                             // at its pace instead of racing to catch up.
                             ClockCase{"Stall", {1.005, kFrame * 1.01, kFrame}, {kMaxCatchUp, 1, 1}},
                             // A clock that steps back, or a broken counter, adds no time.
                             ClockCase{"BackwardsAndNaN", {-5.0, kNaN, kFrame * 1.5, kFrame * 0.6}, {0, 0, 1, 1}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FrameClock, ManySmallLoopsAndFewLargeOnesRunTheSameFrames)
{
    // Within the catch-up limit, how the wall time is sliced changes nothing.
    desktop::FrameClock fine(kFrame, kMaxCatchUp);
    desktop::FrameClock coarse(kFrame, kMaxCatchUp);
    int fineFrames = 0;
    int coarseFrames = 0;
    for (int i = 0; i < 601; ++i)
        fineFrames += fine.advance(0.01);
    for (int i = 0; i < 100; ++i)
        coarseFrames += coarse.advance(0.0601);
    EXPECT_EQ(fineFrames, 360);
    EXPECT_EQ(coarseFrames, 360);
}

TEST(FrameClock, TimeAwayIsForgottenOnReset)
{
    desktop::FrameClock clock(kFrame, kMaxCatchUp);
    EXPECT_EQ(clock.advance(kFrame * 0.9), 0);
    EXPECT_NEAR(clock.untilNextFrame(), kFrame * 0.1, 1e-9);
    clock.reset();
    EXPECT_NEAR(clock.untilNextFrame(), kFrame, 1e-9);
    EXPECT_EQ(clock.advance(kFrame * 0.5), 0);
}

} // namespace
