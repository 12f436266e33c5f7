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

TEST(BotAim, TheFingerGoesAlongTheThrowAtFullPull)
{
    const zen::Vec2 finger = bot::FingerFor({100, 240}, {400, 640}, 70);
    EXPECT_NEAR(finger.x, 142.0f, 1e-3f);
    EXPECT_NEAR(finger.y, 296.0f, 1e-3f);
}

} // namespace
