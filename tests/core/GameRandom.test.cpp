// GameRand: the game's own generator draws the C library's srand()/rand() numbers, or
// the values a test gives.
#include "core/GameRandom.h"

#include "play/RandSeeds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The comparison with the C library holds only where it is glibc: that is the
// generator the game's numbers were first drawn from, and the one it reproduces.
#if defined(__GLIBC__)
constexpr bool kHostIsGlibc = true;
#else
constexpr bool kHostIsGlibc = false;
#endif

// The seeds where mistakes in the seeding hide: 0 (taken as 1), 1 (the state of a
// process that never seeded), the edges of a signed 32-bit word, and then a spread.
std::vector<unsigned int> SeedsToCompare()
{
    std::vector<unsigned int> seeds = {0u, 1u, 2u, 127773u, 127774u, 2147483646u, 2147483647u,
                                       2147483648u, 2147483649u, 4294967294u, UINT_MAX};
    for (unsigned int s = 3; s < 200; ++s)
        seeds.push_back(s);
    for (unsigned int s = 12345; seeds.size() < 1000; s = s * 2654435761u + 97u)
        seeds.push_back(s);
    return seeds;
}

TEST(GameRandom, DrawsGlibcsNumbersForManySeeds)
{
    if (!kHostIsGlibc)
        GTEST_SKIP() << "the host's C library is not glibc";
    ASSERT_EQ(RAND_MAX, kGameRandMax);
    // Long runs for a few seeds (the taps wrap many times), short ones for many.
    for (const unsigned int seed : SeedsToCompare()) {
        const int draws = seed < 8 ? 1'000'000 : 5'000;
        GameRandom ours(seed);
        std::srand(seed);
        for (int i = 0; i < draws; ++i) {
            const int want = std::rand();
            const int got = ours.next();
            if (got != want) {
                FAIL() << "seed " << seed << ", draw " << i << ": " << got << ", glibc " << want;
            }
        }
    }
}

// Numbers that hold on every platform, whatever its C library: the first draws after
// the seeds that matter most, as glibc gives them.
TEST(GameRandom, GivesKnownNumbersOnEveryPlatform)
{
    struct Case {
        unsigned int seed;
        std::vector<int> first;
    };
    const Case cases[] = {
        {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
        {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
        {7, {1045618677, 1863967299, 1272579899, 461085871, 21961325}},
        {12345, {383100999, 858300821, 357768173, 455528251, 133005921}},
        {2147483648u, {1336741213, 1210407648, 1447044896, 337392383, 82502902}},
        {UINT_MAX, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
    };
    for (const Case& c : cases) {
        GameRandom g(c.seed);
        for (const int want : c.first)
            EXPECT_EQ(g.next(), want) << "seed " << c.seed;
    }
}

TEST(GameRandom, AProcessThatNeverSeededDrawsAsSeedOne)
{
    GameRandom fresh;
    GameRandom one(1);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(fresh.next(), one.next());
}

TEST(GameRandom, SeedingStartsTheGameSequenceAgain)
{
    SeedGameRand(7);
    const int first = GameRand();
    const int second = GameRand();
    SeedGameRand(7);
    EXPECT_EQ(GameRand(), first);
    EXPECT_EQ(GameRand(), second);
    GameRandom same(7);
    EXPECT_EQ(same.next(), first);
}

TEST(GameRandom, AScriptGivesItsValuesInOrderAndTheGeneratorComesBackAfterIt)
{
    SeedGameRand(7);
    const int first = GameRand();
    SeedGameRand(7);
    {
        play_test::ScriptedRand scripted({5, 0, 12});
        EXPECT_EQ(GameRand(), 5);
        EXPECT_EQ(GameRand(), 0);
        EXPECT_EQ(scripted.drawn(), 2);
    }
    EXPECT_EQ(GameRand(), first) << "a script leaves the generator where it was";
}

} // namespace
