#include "shell/FrameTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// Frames returned for each call after the first, which only sets the clock.
std::vector<int> FramesFor(const std::vector<std::int64_t>& steps, std::int64_t start = 123'456'789)
{
    shell::FrameTimer timer;
    std::int64_t now = start;
    EXPECT_EQ(timer.advance(now), 0);
    std::vector<int> frames;
    for (std::int64_t step : steps) {
        now += step;
        frames.push_back(timer.advance(now));
    }
    return frames;
}

TEST(FrameTimer, AClockSteppedByOneFrameRunsOneFramePerCall)
{
    // 1/60 s is no whole number of nanoseconds: a host's vsync stamps are rounded,
    // truncated, or jitter around it; each of them is one frame every call.
    struct Case {
        const char* name;
        std::int64_t (*at)(int);
    };
    const Case cases[] = {
        {"rounded", [](int k) { return std::int64_t(std::llround(double(k) * kSecond / 60.0)); }},
        {"truncated", [](int k) { return std::int64_t(k) * kSecond / 60; }},
        {"rounded up", [](int k) { return (std::int64_t(k) * kSecond + 59) / 60; }},
        {"jitter of 3 ms", [](int k) { return std::int64_t(k) * kSecond / 60 + (k % 2 ? 3'000'000 : -3'000'000); }},
    };
    for (const Case& c : cases) {
        shell::FrameTimer timer;
        const std::int64_t start = 5 * kSecond;
        EXPECT_EQ(timer.advance(start + c.at(0)), 0) << c.name;
        int wrong = 0;
        for (int k = 1; k <= 36'000; ++k)
            wrong += timer.advance(start + c.at(k)) != 1;
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(FrameTimer, PaysSlowerOrFasterClocksInWholeFramesWithoutDrift)
{
    const std::int64_t frame = kSecond / 60;
    // 30 Hz: two a call; 120 Hz: one every other call (the first half frame falls a
    // nanosecond short); three frames at once.
    EXPECT_EQ(FramesFor({2 * frame, 2 * frame, 2 * frame}), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(FramesFor({frame / 2, frame / 2, frame / 2, frame / 2}), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(FramesFor({3 * frame + 100}), (std::vector<int>{3}));
    // A tenth of a frame, called ten times, is one frame.
    std::vector<std::int64_t> tenths(10, kSecond / 600);
    int total = 0;
    for (int f : FramesFor(tenths))
        total += f;
    EXPECT_EQ(total, 1);
}

TEST(FrameTimer, AStallRunsAFewFramesAndForgivesTheRest)
{
    // After a second's stall, six frames run, then the clock goes on as before.
    EXPECT_EQ(FramesFor({10 * kSecond, kSecond / 60}), (std::vector<int>{6, 1}));
    EXPECT_EQ(FramesFor({kSecond / 60 * 7}), (std::vector<int>{6}));
}

TEST(FrameTimer, AClockThatStepsBackOrRestartsRunsNothingThatTime)
{
    EXPECT_EQ(FramesFor({-kSecond, kSecond / 60}), (std::vector<int>{0, 1}));

    shell::FrameTimer timer;
    EXPECT_EQ(timer.advance(0), 0);
    EXPECT_EQ(timer.advance(kSecond / 60), 1);
    timer.restart();
    // The hour away is not paid.
    EXPECT_EQ(timer.advance(3600 * kSecond), 0);
    EXPECT_EQ(timer.advance(3600 * kSecond + kSecond / 60), 1);
}

TEST(FrameTimer, TimestampsAtTheEndsOfTheirRangeNeitherOverflowNorRunBackwards)
{
    // The host's clock is any 64-bit value; a distance between two of them does not fit
    // in one. Each row: the stamps given in turn and the frames each call must return.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::vector<std::int64_t> stamps;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"from the top to the bottom and back", {kMax, kMin, kMax}, {0, 0, 6}},
        {"from the bottom to the top", {kMin, kMax}, {0, 6}},
        {"from the bottom to zero", {kMin, 0, kSecond / 60}, {0, 6, 1}},
        {"one frame below the top", {kMax - kSecond / 60, kMax}, {0, 1}},
        {"one frame above the bottom", {kMin, kMin + kSecond / 60}, {0, 1}},
        {"across zero", {-kSecond / 120, kSecond / 120}, {0, 1}},
    };
    for (const Case& c : cases) {
        shell::FrameTimer timer;
        std::vector<int> frames;
        for (std::int64_t stamp : c.stamps)
            frames.push_back(timer.advance(stamp));
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

TEST(FrameTimer, NeverReturnsANegativeCount)
{
    // Stamps spread over the whole range, in an order a fuzzer would pick.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    shell::FrameTimer timer;
    for (int i = 0; i < 100'000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::uint64_t bits = state >> (state % 3 == 0 ? 0 : 34); // large and small steps
        const int frames = timer.advance(static_cast<std::int64_t>(bits));
        ASSERT_GE(frames, 0) << "call " << i;
        ASSERT_LE(frames, 6) << "call " << i;
    }
}

} // namespace
