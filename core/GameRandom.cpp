#include "core/GameRandom.h"

#include <cstdint>
#include <utility>

// The words are kept unsigned so that the additive step wraps as defined; the seeding
// recurrence is Park and Miller's minimal standard (16807 x mod 2^31 - 1), done in
// Schrage's form so that no product overflows 32 bits, on the seed read as a signed
// 32-bit word (a seed above 2^31 - 1 starts from a negative word, as in glibc).
void GameRandom::seed_(unsigned int seed)
{
    if (seed == 0)
        seed = 1;
    std::int32_t word = static_cast<std::int32_t>(seed);
    m_State[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kWords; ++i) {
        const std::int32_t hi = word / 127773;
        const std::int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        m_State[i] = static_cast<std::uint32_t>(word);
    }
    m_Front = kSeparation;
    m_Rear = 0;
    // The first 310 outputs are thrown away, as the C library does, to mix the state.
    for (int i = 0; i < kWords * 10; ++i)
        next();
}

int GameRandom::next()
{
    const std::uint32_t value = m_State[m_Front] += m_State[m_Rear];
    if (++m_Front == kWords)
        m_Front = 0;
    if (++m_Rear == kWords)
        m_Rear = 0;
    return static_cast<int>(value >> 1);
}

namespace {

std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}

GameRandom& Generator()
{
    static GameRandom generator(1);
    return generator;
}

} // namespace

int GameRand()
{
    const std::function<int()>& source = Source();
    return source ? source() : Generator().next();
}

void SeedGameRand(unsigned int seed)
{
    Generator().seed(seed);
}

void SetGameRandSource(std::function<int()> source)
{
    Source() = std::move(source);
}
