// Table rows that name the draws a rule sees.
//
// A row says what each of the first draws must be ("GameRand() % 12 == 1, then
// GameRand() % 3 == 2"), with a value that is one. DrawsTaken gives a rule exactly
// those values through GameRand and tells how many it took: a rule that draws once
// too often or too few shows up even when its result happens to agree.
//
// A test that runs a stage past the draws it names (the rest of a level needs GameRand()
// as play has it) still seeds GameRand(): SeedWhere finds a seed whose first draws are
// accepted, and DrawsConsumed finds where the sequence goes on after a run.
#pragma once

#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play_test {

struct Draw {
    std::function<bool(int)> accepts;
    std::string what;
    int value = 0; // a draw that is accepted
};

inline Draw Mod(int modulus, int value)
{
    return {[=](int r) { return r % modulus == value; }, std::to_string(value) + " of " + std::to_string(modulus),
            value};
}
inline Draw Odd()
{
    return Mod(2, 1);
}
inline Draw Even()
{
    return Mod(2, 0);
}
inline Draw Any()
{
    return {[](int) { return true; }, "any", 0};
}
inline Draw Where(std::function<bool(int)> accepts, std::string what, int value)
{
    return {std::move(accepts), std::move(what), value};
}

// While it lives, GameRand gives these values in order; a draw past them fails the
// test. The generator comes back when it goes.
class ScriptedRand {
public:
    explicit ScriptedRand(std::vector<int> values)
        : m_Values(std::move(values))
    {
        SetGameRandSource([this] { return Next(); });
    }
    ~ScriptedRand() { SetGameRandSource({}); }
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    int drawn() const { return static_cast<int>(m_Drawn); }

private:
    int Next()
    {
        const std::size_t at = m_Drawn++;
        if (at < m_Values.size())
            return m_Values[at];
        ADD_FAILURE() << "draw " << at + 1 << " is past the " << m_Values.size() << " the test gave";
        return 0;
    }

    std::vector<int> m_Values;
    std::size_t m_Drawn = 0;
};

// Runs `rule` on the values of `wanted` and answers how many draws it took.
inline int DrawsTaken(const std::vector<Draw>& wanted, const std::function<void()>& rule)
{
    std::vector<int> values;
    for (const Draw& draw : wanted) {
        EXPECT_TRUE(draw.accepts(draw.value)) << draw.what << " does not accept " << draw.value;
        values.push_back(draw.value);
    }
    ScriptedRand scripted(std::move(values));
    rule();
    return scripted.drawn();
}

inline std::vector<int> DrawsOf(unsigned seed, int count)
{
    SeedGameRand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(GameRand());
    return draws;
}

// The first seed from 1 whose first draws are accepted in order; nullopt when none is
// found among `tries` seeds.
inline std::optional<unsigned> SeedWhere(const std::vector<Draw>& wanted, unsigned tries = 2000000)
{
    for (unsigned seed = 1; seed <= tries; ++seed) {
        SeedGameRand(seed);
        bool all = true;
        for (const Draw& draw : wanted) {
            if (!draw.accepts(GameRand())) {
                all = false;
                break;
            }
        }
        if (all)
            return seed;
    }
    return std::nullopt;
}

// Seeds GameRand(), runs `rule`, and answers how many draws it took (-1 when the sequence
// cannot be found again within `horizon` draws).
inline int DrawsConsumed(unsigned seed, const std::function<void()>& rule, int horizon = 64)
{
    const std::vector<int> draws = DrawsOf(seed, horizon + 1);
    SeedGameRand(seed);
    rule();
    const int next = GameRand();
    for (int i = 0; i <= horizon; ++i) {
        if (draws[i] == next)
            return i;
    }
    return -1;
}

} // namespace play_test
