// SameMath: the same bits on every platform, and the C library's results (or within
// one unit in the last place of them, where the C library rounds less well).
#include "engine/math/SameMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Bit patterns by memcpy: std::bit_cast is missing from some of the C++ libraries the
// game is built with.
template <typename To, typename From>
To BitCast(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

std::uint32_t Bits(float f)
{
    return BitCast<std::uint32_t>(f);
}

std::uint64_t Bits(double d)
{
    return BitCast<std::uint64_t>(d);
}

// The distance in units in the last place between two floats of one sign, or across
// zero; NaN is at no distance from NaN.
long long UlpsApart(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<long long>::max();
    const auto key = [](float f) {
        const std::int32_t i = BitCast<std::int32_t>(f);
        return i < 0 ? -static_cast<long long>(i & 0x7fffffff) : static_cast<long long>(i);
    };
    return std::llabs(key(a) - key(b));
}

long long UlpsApart(double a, double b)
{
    const auto key = [](double d) {
        const std::int64_t i = BitCast<std::int64_t>(d);
        return i < 0 ? -(i & 0x7fffffffffffffffll) : i;
    };
    return std::llabs(key(a) - key(b));
}

// Results that every platform must give bit for bit: arguments the game meets (angles
// in degrees turned to radians, an ease's fractions, the throw's slopes) and the edges
// of each function's argument reduction. Each value is the correctly rounded one.
struct FloatCase {
    float x;
    std::uint32_t bits;
};

TEST(SameMath, SinGivesTheSameBitsEverywhere)
{
    const FloatCase cases[] = {
        {0x1p-1f, 0x3ef57744u},
        {0x1p+0f, 0x3f576aa4u},
        {-0x1p+0f, 0xbf576aa4u},
        {0x1.921fb6p-1f, 0x3f3504f3u},
        {0x1.921fb6p+0f, 0x3f800000u},
        {0x1.921fb6p+1f, 0xb3bbbd2eu},
        {0x1.4p+3f, 0xbf0b44f8u},
        {-0x1.9p+6f, 0x3f01a12eu},
        {0x1.81cd6cp+13f, 0xbf344b08u},
        {0x1p+23f, 0x3edd4fa3u},
        {0x1.2a05f2p+33f, 0xbef99a64u},
        {-0x1.c363ccp+127f, 0xbf5ff9c4u},
        {0x1.79ca1p-67f, 0x1e3ce508u},
        {0x1.921fb6p+0f, 0x3f800000u},
        {-0x1.4aa29cp-1f, 0xbf1a108du},
        {0x1.921fb6p-2f, 0x3ec3ef16u},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(Bits(zen::math::sin(c.x)), c.bits) << std::hexfloat << "sin(" << c.x << ")";
}

TEST(SameMath, CosGivesTheSameBitsEverywhere)
{
    const FloatCase cases[] = {
        {0x1p-1f, 0x3f60a940u},
        {0x1p+0f, 0x3f0a5140u},
        {-0x1p+0f, 0x3f0a5140u},
        {0x1.921fb6p-1f, 0x3f3504f3u},
        {0x1.921fb6p+0f, 0xb33bbd2eu},
        {0x1.921fb6p+1f, 0xbf800000u},
        {0x1.4p+3f, 0xbf56cd64u},
        {-0x1.9p+6f, 0x3f5cc0eeu},
        {0x1.81cd6cp+13f, 0x3f35be20u},
        {0x1p+23f, 0xbf66d965u},
        {0x1.2a05f2p+33f, 0x3f5f84c5u},
        {-0x1.c363ccp+127f, 0xbef7f57cu},
        {0x1.79ca1p-67f, 0x3f800000u},
        {0x1.921fb6p+0f, 0xb33bbd2eu},
        {-0x1.4aa29cp-1f, 0x3f4c7360u},
        {0x1.921fb6p-2f, 0x3f6c835eu},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(Bits(zen::math::cos(c.x)), c.bits) << std::hexfloat << "cos(" << c.x << ")";
}

TEST(SameMath, AtanGivesTheSameBitsEverywhere)
{
    const FloatCase cases[] = {
        {0x0p+0f, 0x00000000u},
        {0x1.99999ap-4f, 0x3dcc1f14u},
        {0x1p-1f, 0x3eed6338u},
        {0x1p+0f, 0x3f490fdbu},
        {-0x1p+0f, 0xbf490fdbu},
        {0x1p+1f, 0x3f8db70du},
        {0x1.975f5ep-3f, 0x3e490fdbu},
        {0x1.ep+2f, 0x3fb81868u},
        {-0x1.2cp+8f, 0xbfc8a2a1u},
        {0x1.7d784p+26f, 0x3fc90fdbu},
        {0x1.4484cp-100f, 0x0da24260u},
        {0x1.c363ccp+127f, 0x3fc90fdbu},
        {-0x1.a8279ap-2f, 0xbec90fdbu},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(Bits(zen::math::atan(c.x)), c.bits) << std::hexfloat << "atan(" << c.x << ")";
}

TEST(SameMath, PowGivesTheSameBitsEverywhere)
{
    struct Case {
        float x, y;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {0x1p-1f, 0x1p+1f, 0x3e800000u},
        {0x1p-1f, 0x1.8p+1f, 0x3e000000u},
        {0x1p-2f, 0x1p-1f, 0x3f000000u},
        {0x1.333334p-2f, 0x1.555556p-2f, 0x3f2b5ff5u},
        {0x1.666666p-1f, 0x1.4p+1f, 0x3ed1e6b9u},
        {0x1.ccccccp-1f, 0x1.99999ap-2f, 0x3f756f6eu},
        {0x1p+1f, 0x1.4p+3f, 0x44800000u},
        {0x1.4p+3f, -0x1.8p+1f, 0x3a83126fu},
        {-0x1p+1f, 0x1.8p+1f, 0xc1000000u},
        {0x1.0624dep-10f, 0x1.b33334p+0f, 0x37054421u},
        {0x1.8p+0f, 0x1.9p+7f, 0x79feac32u},
        {0x0p+0f, 0x1p+1f, 0x00000000u},
        {0x0p+0f, -0x1p+0f, 0x7f800000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(zen::math::pow(c.x, c.y)), c.bits) << std::hexfloat << "pow(" << c.x << ", " << c.y << ")";
}

// The throw's arguments, (360 - angle) x 3.141592 / 180, at the angles where the
// tangent turns (0, 90, 180, 270 and their neighbours), and a few others.
TEST(SameMath, TanGivesTheSameBitsEverywhere)
{
    struct Case {
        double x;
        std::uint64_t bits;
    };
    const Case cases[] = {
        {0x1.921fafc8b007ap+2, 0xbeb5ee4b2791b3e2ull},
        {0x1.9101bb6270f69p+2, 0xbf91e01515ae96c7ull},
        {0x1.827c52313d186p+2, 0xbfcfea0612cb2591ull},
        {0x1.5fdbb9cf9a06bp+2, 0xbff000026610665aull},
        {0x1.2eb5b83cc316dp+2, 0xc04ca58754bbbf33ull},
        {0x1.2d97c3d68405cp+2, 0x412f20cf89f4d46full},
        {0x1.2c79cf7044f4ap+2, 0x404ca4b463375988ull},
        {0x1.f6a79bbadc098p+1, 0x3feffffc92c470c5ull},
        {0x1.945b98952e29cp+1, 0x3f91df9175a82549ull},
        {0x1.921fafc8b007ap+1, 0xbea5ee4b2791a995ull},
        {0x1.8fe3c6fc31e57p+1, 0xbf91dfe935ac60a6ull},
        {0x1.2d97c3d68405cp+1, 0xbff00001072b8e4dull},
        {0x1.96978161ac4cp+0, 0xc04ca54102e12e07ull},
        {0x1.921fafc8b007ap+0, 0x4147589ba74a3b15ull},
        {0x1.8da7de2fb3c35p+0, 0x404ca4fab25fba83ull},
        {0x1.0c151fdb20051p+0, 0x3ffbb679fe6a8621ull},
        {0x1.1df4663f11168p-6, 0x3f91dfbd55aa3abaull},
        {0x1.56e1fc2f8f359p-997, 0x01a56e1fc2f8f359ull},
        {0x1p-1, 0x3fe17b4f5bf3474aull},
        {-0x1p+1, 0x40017af62e0950f8ull},
        {0x1.9p+6, 0xbfe2ca74d62b5d38ull},
        {0x1.e848p+19, 0xbfd7e9768ab734c0ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(zen::math::tan(c.x)), c.bits) << std::hexfloat << "tan(" << c.x << ")";
}

TEST(SameMath, SpecialArgumentsGiveWhatTheCLibraryGives)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float x : {0.0f, -0.0f}) {
        EXPECT_EQ(Bits(zen::math::sin(x)), Bits(x)) << "the sign of zero stays";
        EXPECT_EQ(Bits(zen::math::atan(x)), Bits(x));
        EXPECT_EQ(zen::math::cos(x), 1.0f);
    }
    for (const float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(zen::math::sin(x)));
        EXPECT_TRUE(std::isnan(zen::math::cos(x)));
    }
    EXPECT_EQ(zen::math::atan(inf), 0x1.921fb6p+0f);
    EXPECT_EQ(zen::math::atan(-inf), -0x1.921fb6p+0f);
    EXPECT_TRUE(std::isnan(zen::math::atan(nan)));
    EXPECT_TRUE(std::isnan(zen::math::tan(static_cast<double>(inf))));
    EXPECT_EQ(Bits(zen::math::tan(-0.0)), Bits(-0.0));

    struct PowCase {
        float x, y, want;
    };
    const PowCase pows[] = {
        {nan, 0.0f, 1.0f}, {1.0f, nan, 1.0f}, {0.0f, 3.0f, 0.0f}, {-0.0f, 3.0f, -0.0f},
        {-0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, inf}, {-0.0f, -1.0f, -inf}, {-1.0f, inf, 1.0f},
        {0.5f, inf, 0.0f}, {2.0f, inf, inf}, {0.5f, -inf, inf}, {inf, -2.0f, 0.0f},
        {-inf, 3.0f, -inf}, {-inf, 2.0f, inf}, {-8.0f, 3.0f, -512.0f}, {2.0f, 200.0f, inf},
        {2.0f, -200.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, {-0.0f, 1.0f, -0.0f}, {-3.5f, 1.0f, -3.5f},
        {0x1p-149f, 1.0f, 0x1p-149f}, {0x1.fffffep+127f, 1.0f, 0x1.fffffep+127f}, {-inf, 1.0f, -inf},
    };
    for (const PowCase& c : pows)
        EXPECT_EQ(Bits(zen::math::pow(c.x, c.y)), Bits(c.want)) << "pow(" << c.x << ", " << c.y << ")";
    EXPECT_TRUE(std::isnan(zen::math::pow(-2.0f, 0.5f)));
    EXPECT_TRUE(std::isnan(zen::math::pow(nan, 1.0f)));
}

// Against the C library: every float of [1, 1.125) (an eighth of a binade, inside the
// eases' quarter turn; the whole float range was compared once, off the test run), and
// a spread over all floats.
// Ours is correctly rounded but for rare near-halfway results; a good C library is
// within one unit of that, so one unit apart is the most a difference may be.
using FloatFunction = float (*)(float);
struct Pair {
    const char* name;
    FloatFunction ours;
    FloatFunction theirs;
};
const Pair kPairs[] = {
    {"sin", zen::math::sin, [](float x) { return std::sin(x); }},
    {"cos", zen::math::cos, [](float x) { return std::cos(x); }},
    {"atan", zen::math::atan, [](float x) { return std::atan(x); }},
};

TEST(SameMath, FloatFunctionsAreWithinAUnitOfTheCLibraryOnEveryFloatOfARange)
{
    for (const Pair& f : kPairs) {
        long long worst = 0;
        float worstAt = 0.0f;
        for (std::uint32_t u = Bits(1.0f); u < Bits(1.125f); ++u) {
            const float x = BitCast<float>(u);
            const long long apart = UlpsApart(f.ours(x), f.theirs(x));
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << f.name << " at " << std::hexfloat << worstAt;
    }
}

// Every float there is, for each function: minutes per function, so left out of
// the normal run; run it with --gtest_also_run_disabled_tests after changing the math.
TEST(SameMath, DISABLED_FloatFunctionsAreWithinAUnitOfTheCLibraryOnEveryFloat)
{
    for (const Pair& f : kPairs) {
        long long differ = 0;
        for (std::uint64_t u = 0; u <= 0xffffffffull; ++u) {
            const float x = BitCast<float>(static_cast<std::uint32_t>(u));
            const long long apart = UlpsApart(f.ours(x), f.theirs(x));
            ASSERT_LE(apart, 1) << f.name << "(" << std::hexfloat << x << ")";
            differ += apart;
        }
        std::printf("%s: %lld of 2^32 floats one unit from the C library\n", f.name, differ);
    }
}

TEST(SameMath, FloatFunctionsAreWithinAUnitOfTheCLibraryOverAllFloats)
{
    std::mt19937 bits(20270104);
    for (const Pair& f : kPairs) {
        for (int i = 0; i < 200000; ++i) {
            const float x = BitCast<float>(static_cast<std::uint32_t>(bits()));
            ASSERT_LE(UlpsApart(f.ours(x), f.theirs(x)), 1) << f.name << "(" << std::hexfloat << x << ")";
        }
    }
}

TEST(SameMath, PowIsWithinAUnitOfTheCLibrary)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> base(0.0f, 1.0f);
    std::uniform_real_distribution<float> rate(0.05f, 8.0f);
    for (int i = 0; i < 200000; ++i) {
        // The eases' use (a fraction to a rate or its inverse), then any positive base.
        const float x = i % 2 ? base(random) : BitCast<float>(static_cast<std::uint32_t>(random()) & 0x7fffffffu);
        const float y = i % 4 < 2 ? rate(random) : (i % 4 == 2 ? 1.0f / rate(random) : -rate(random) * 4.0f);
        ASSERT_LE(UlpsApart(zen::math::pow(x, y), std::pow(x, y)), 1) << std::hexfloat << "pow(" << x << ", " << y << ")";
    }
}

TEST(SameMath, TanIsWithinAUnitOfTheCLibrary)
{
    // Every argument a throw can give first, then a spread over a few turns.
    for (int angle = 0; angle < 360; ++angle) {
        const double x = (360 - angle) * 3.141592 / 180;
        EXPECT_LE(UlpsApart(zen::math::tan(x), std::tan(x)), 1) << "the throw at " << angle << " degrees";
        EXPECT_EQ(static_cast<float>(zen::math::tan(x)), static_cast<float>(std::tan(x)))
            << "the throw at " << angle << " degrees";
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> turns(-20.0, 20.0);
    for (int i = 0; i < 20000; ++i) {
        const double x = turns(random);
        ASSERT_LE(UlpsApart(zen::math::tan(x), std::tan(x)), 1) << std::hexfloat << "tan(" << x << ")";
    }
}

} // namespace
