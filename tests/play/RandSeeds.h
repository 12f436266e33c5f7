// Table rows that name the rand() draws a rule sees.
//
// A row says what each of the first draws must be ("rand() % 12 == 1, then
// rand() % 3 == 2"); SeedWhere finds a seed whose draws are exactly that, so the row
// can state the rule's outcome for those draws. DrawsConsumed tells how many draws a
// run took, by finding where the sequence goes on afterwards: a rule that draws once
// too often or too few shows up even when its result happens to agree.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play_test {

struct Draw {
    std::function<bool(int)> accepts;
    std::string what;
};

inline Draw Mod(int modulus, int value)
{
    return {[=](int r) { return r % modulus == value; }, std::to_string(value) + " of " + std::to_string(modulus)};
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
    return {[](int) { return true; }, "any"};
}
inline Draw Where(std::function<bool(int)> accepts, std::string what)
{
    return {std::move(accepts), std::move(what)};
}

inline std::vector<int> DrawsOf(unsigned seed, int count)
{
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(std::rand());
    return draws;
}

// The first seed from 1 whose first draws are accepted in order; nullopt when none is
// found among `tries` seeds.
inline std::optional<unsigned> SeedWhere(const std::vector<Draw>& wanted, unsigned tries = 2000000)
{
    for (unsigned seed = 1; seed <= tries; ++seed) {
        std::srand(seed);
        bool all = true;
        for (const Draw& draw : wanted) {
            if (!draw.accepts(std::rand())) {
                all = false;
                break;
            }
        }
        if (all)
            return seed;
    }
    return std::nullopt;
}

// Seeds rand(), runs `rule`, and answers how many draws it took (-1 when the sequence
// cannot be found again within `horizon` draws).
inline int DrawsConsumed(unsigned seed, const std::function<void()>& rule, int horizon = 64)
{
    const std::vector<int> draws = DrawsOf(seed, horizon + 1);
    std::srand(seed);
    rule();
    const int next = std::rand();
    for (int i = 0; i <= horizon; ++i) {
        if (draws[i] == next)
            return i;
    }
    return -1;
}

} // namespace play_test
