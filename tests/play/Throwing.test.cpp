// The aim and throw arithmetic: the angle function, the quantised throw vector, the
// pull cap, and a sweep of fingers in every direction and at every distance.
#include "play/PlayRules.h"
#include "play/PlayingGameLayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr zen::Vec2 kLauncher{100.0f, 240.0f};

struct AngleCase {
    zen::Vec2 finger;
    float angle;
};

TEST(CalculateAngel, IsTheClockwiseAngleFromFingerToLauncher)
{
    // Diagonals carry the aim's own factor 57.29747 (not 180/pi): 45.00133 degrees.
    const AngleCase cases[] = {
        {{200, 240}, 180.0f},     {{50, 240}, 0.0f},     {{100, 240}, 0.0f},
        {{100, 300}, 90.0f},      {{100, 200}, 270.0f},  {{200, 340}, 134.99867f},
        {{200, 140}, 225.00133f}, {{0, 340}, 45.00133f}, {{0, 140}, 314.99867f},
    };
    for (const AngleCase& c : cases) {
        zen::Vec2 finger = c.finger;
        zen::Vec2 launcher = kLauncher;
        EXPECT_NEAR(PlayingGameLayer::CalculateAngel(finger, launcher), c.angle, 2e-4)
            << "finger (" << c.finger.x << ", " << c.finger.y << ")";
    }
}

struct ThrowCase {
    float rotation, pull, cap;
    int angle;
    float speedX, speedY;
};

TEST(ComputeKnifeThrow, QuantisesToWholeDegreesAndScalesWithThePull)
{
    const ThrowCase cases[] = {
        {0, 50, 50, 0, 40.0f, 0.0f}, // never aimed: flat to the right
        {-135, 25, 50, 225, 14.14213f, 14.14214f}, // up and right, half pull
        {-225, 25, 50, 135, 14.14215f, -14.14212f}, // down and right
        {-90, 40, 40, 270, 0.0f, 40.0f}, // straight up
        {-270, 40, 40, 90, 0.0f, -40.0f}, // straight down
        {-180, 10, 40, 180, 10.0f, 0.0f}, // flat, quarter pull
        {-135.5f, 40, 40, 225, 28.28426f, 28.28428f}, // -135.5 is cut to -135 first
        {-100.25f, 30, 50, 260, 4.16755f, 23.63539f},
        {-90.9f, 40, 40, 270, 0.0f, 40.0f}, // not 269: no aim is rounded away
        {-269.7f, 40, 40, 91, 0.69814f, -39.99390f},
        {-135, 0, 40, 225, 0.0f, 0.0f}, // no pull, no speed
    };
    for (const ThrowCase& c : cases) {
        const KnifeThrow got = ComputeKnifeThrow(c.rotation, c.pull, c.cap);
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        EXPECT_EQ(got.angle, c.angle);
        EXPECT_NEAR(got.speedX, c.speedX, 1e-3);
        EXPECT_NEAR(got.speedY, c.speedY, 1e-3);
        EXPECT_GE(got.speedX, 0.0f);
    }
}

TEST(PullCap, IsFortyOnceALevelWasSetUp)
{
    const bool saved = g_LevelParamsLoaded;
    g_LevelParamsLoaded = false;
    EXPECT_EQ(PullCap(), 50.0f);
    g_LevelParamsLoaded = true;
    EXPECT_EQ(PullCap(), 40.0f);
    g_LevelParamsLoaded = saved;
}

// A finger anywhere right of the launcher (or straight above or below it) throws
// toward itself, quantised to a degree, at a speed growing with the distance up to
// the cap.
TEST(AimAndThrow, GoesTowardTheFingerInEveryDirectionAndDistance)
{
    for (float cap : {40.0f, 50.0f}) {
        for (int degrees = -90; degrees <= 90; degrees += 3) {
            for (float distance : {1.0f, 10.0f, 25.0f, 39.0f, 40.0f, 50.0f, 75.0f, 300.0f}) {
                const double theta = degrees * 3.14159265358979 / 180.0;
                zen::Vec2 finger{kLauncher.x + float(distance * std::cos(theta)),
                                 kLauncher.y + float(distance * std::sin(theta))};
                zen::Vec2 launcher = kLauncher;
                const float g = PlayingGameLayer::CalculateAngel(finger, launcher);
                SCOPED_TRACE("direction " + std::to_string(degrees) + ", distance " + std::to_string(distance));
                ASSERT_GE(g, 89.99f);
                ASSERT_LE(g, 270.01f);
                const float pull = std::min(distance, cap);
                const KnifeThrow got = ComputeKnifeThrow(-g, pull, cap);
                const double thrown = std::atan2(got.speedY, got.speedX) * 180.0 / 3.14159265358979;
                EXPECT_NEAR(thrown, degrees, 1.01);
                EXPECT_NEAR(std::hypot(got.speedX, got.speedY), pull / cap * 40.0f, 1e-3);
            }
        }
    }
}

} // namespace
