// GameRand: rand() as the game has always drawn it, or the values a test gives.
#include "core/GameRandom.h"

#include "play/RandSeeds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameRandom, DrawsTheSameSequenceAsRandWithoutASource)
{
    std::srand(7);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(7);
    EXPECT_EQ(GameRand(), first);
    EXPECT_EQ(GameRand(), second);
}

TEST(GameRandom, AScriptGivesItsValuesInOrderAndRandComesBackAfterIt)
{
    std::srand(7);
    const int first = std::rand();
    std::srand(7);
    {
        play_test::ScriptedRand scripted({5, 0, 12});
        EXPECT_EQ(GameRand(), 5);
        EXPECT_EQ(GameRand(), 0);
        EXPECT_EQ(scripted.drawn(), 2);
    }
    EXPECT_EQ(GameRand(), first) << "a script leaves rand()'s sequence where it was";
}

} // namespace
