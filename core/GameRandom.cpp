/*
 * Each draw goes through one replaceable function held in a function-local static, with std::rand
 * standing in while that is empty.
 */
#include "core/GameRandom.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int GameRand()
{
    const std::function<int()>& source = Source();
    return source ? source() : std::rand();
}

void SetGameRandSource(std::function<int()> source)
{
    Source() = std::move(source);
}
