// The bot's aim: a knife thrown where Intercept says meets the fruit, whatever its
// motion; a throw is refused where it cannot be made; a bomb on the path is seen.
#include "bot/BotAim.h"

#include <gtest/gtest.h>

namespace {

using bot::Field;
using bot::KnifeFlight;
using bot::Mover;

const KnifeFlight kKnife{{100.0f, 240.0f}, 60.0f, 2000.0f, 2.0f / 60.0f};
const Field kField{40.0f, 20.0f, 780.0f, 470.0f};

struct InterceptCase {
    const char* name;
    Mover fruit;
    bool reachable;
};

class InterceptTest : public ::testing::TestWithParam<InterceptCase> { };

// Flies the knife along the aim in small steps and reports the closest it came.
float ClosestApproach(zen::Vec2 aim, const Mover& fruit)
{
    const zen::Vec2 d = aim - kKnife.launcher;
    const zen::Vec2 direction = d * (1.0f / d.length());
    const zen::Vec2 start = kKnife.start(direction);
    float closest = 1e9f;
    for (float t = 0.0f; t < 1.0f; t += 0.0005f) {
        const zen::Vec2 blade = start + direction * (kKnife.speed * t);
        closest = std::min(closest, blade.distance(fruit.at(kKnife.windUp + t)));
    }
    return closest;
}

TEST_P(InterceptTest, TheKnifeMeetsTheFruitOrNoThrowIsMade)
{
    const InterceptCase& c = GetParam();
    const auto aim = bot::Intercept(kKnife, c.fruit, kField);
    ASSERT_EQ(aim.has_value(), c.reachable);
    if (aim) {
        EXPECT_LT(ClosestApproach(*aim, c.fruit), 5.0f) << "aim " << aim->x << "," << aim->y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, InterceptTest,
    ::testing::Values(InterceptCase{"Still", {{500, 300}, {}, {}, 40}, true},
                      InterceptCase{"RisingFast", {{400, 100}, {50, 600}, {}, 40}, true},
                      InterceptCase{"Falling", {{650, 400}, {-80, -100}, {0, -900}, 40}, true},
                      InterceptCase{"DriftingLeft", {{700, 240}, {-300, 0}, {}, 40}, true},
                      InterceptCase{"BehindTheLauncher", {{60, 300}, {}, {}, 40}, false},
                      InterceptCase{"LeavingTheFieldFirst", {{775, 240}, {900, 0}, {}, 40}, false}),
    [](const ::testing::TestParamInfo<InterceptCase>& row) { return std::string(row.param.name); });

TEST(BotAim, ABombOnThePathIsSeenAndOneBesideItIsNot)
{
    const Mover onPath{{400, 240}, {}, {}, 44};
    const Mover above{{400, 400}, {}, {}, 44};
    const Mover crossing{{400, 100}, {0, 700}, {}, 44}; // rises into the path as the knife passes
    EXPECT_TRUE(bot::ThrowMeets(kKnife, {700, 240}, onPath, kField));
    EXPECT_FALSE(bot::ThrowMeets(kKnife, {700, 240}, above, kField));
    EXPECT_TRUE(bot::ThrowMeets(kKnife, {700, 240}, crossing, kField));
}

// The path check against a knife flown in steps of a tenth of a millisecond until it
// leaves the field: passes a coarse sampler could step over, meetings the field cuts
// short, and grazes a hair either side of the reach.
struct PathCase {
    const char* name;
    zen::Vec2 aim;
    Mover other;
    bool meets;
};

bool MeetsStepByStep(zen::Vec2 aim, const Mover& other)
{
    const zen::Vec2 d = aim - kKnife.launcher;
    const zen::Vec2 direction = d * (1.0f / d.length());
    const zen::Vec2 start = kKnife.start(direction);
    for (double t = 0.0; t < 2.0; t += 0.0001) {
        const zen::Vec2 blade = start + direction * (kKnife.speed * float(t));
        if (!kField.contains(blade))
            return false;
        if (blade.distance(other.at(kKnife.windUp + float(t))) < other.reach)
            return true;
    }
    return false;
}

class PathTest : public ::testing::TestWithParam<PathCase> { };

TEST_P(PathTest, AThrowMeetsWhatItPassesWithinReachOfInsideTheField)
{
    const PathCase& c = GetParam();
    ASSERT_EQ(MeetsStepByStep(c.aim, c.other), c.meets) << "the case itself is wrong";
    EXPECT_EQ(bot::ThrowMeets(kKnife, c.aim, c.other, kField), c.meets);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest,
                         ::testing::Values(
                             // Crosses the path upwards at 3000 points a second: within reach for under 5 ms.
                             PathCase{"FastAcrossTheLine", {700, 240}, {{400, -220}, {0, 3000}, {}, 8}, true},
                             PathCase{"FastAcrossBehindTheKnife", {700, 240}, {{400, -520}, {0, 3000}, {}, 8}, false},
                             PathCase{"GrazesJustInside", {700, 240}, {{400, 283.5f}, {}, {}, 44}, true},
                             PathCase{"GrazesJustOutside", {700, 240}, {{400, 284.5f}, {}, {}, 44}, false},
                             PathCase{"FallsIntoThePath", {700, 240}, {{500, 300}, {}, {0, -2900}, 20}, true},
                             PathCase{"ReachedOnlyBeyondTheRightEdge", {700, 240}, {{815, 240}, {}, {}, 30}, false},
                             PathCase{"ReachedOnlyAboveTheTop", {400, 640}, {{300, 500}, {}, {}, 20}, false},
                             PathCase{"ChasesTheKnife", {700, 240}, {{0, 240}, {3000, 0}, {}, 10}, true}),
                         [](const ::testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

TEST(BotAim, TheFingerGoesAlongTheThrowAtFullPull)
{
    const zen::Vec2 finger = bot::FingerFor({100, 240}, {400, 640}, 70);
    EXPECT_NEAR(finger.x, 142.0f, 1e-3f);
    EXPECT_NEAR(finger.y, 296.0f, 1e-3f);
}

} // namespace
