#include "engine/math/SameMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Constants are written in hexadecimal floating point (exact, whatever the compiler's
// decimal conversion). Series coefficients are 1/n and 1/n!, computed by IEEE
// division, which rounds the same on every platform.

namespace zen::math {
namespace {

// ---------------------------------------------------------------------------------
// Double-double arithmetic (a value is hi + lo, |lo| <= ulp(hi) / 2).

struct DD {
    double hi;
    double lo;
};

DD twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    const double err = (a - (s - bb)) + (b - bb);
    return {s, err};
}

DD quickTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split: hi has 26 significant bits, so products of halves are exact.
void split(double a, double& hi, double& lo)
{
    const double t = 134217729.0 * a; // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

DD twoProduct(double a, double b)
{
    const double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    const double err = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, err};
}

DD add(DD a, DD b)
{
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum(s.hi, s.lo);
}

DD mul(DD a, DD b)
{
    DD p = twoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum(p.hi, p.lo);
}

DD mul(DD a, double b)
{
    DD p = twoProduct(a.hi, b);
    p.lo += a.lo * b;
    return quickTwoSum(p.hi, p.lo);
}

DD div(DD a, DD b)
{
    const double q1 = a.hi / b.hi;
    DD r = add(a, mul(b, -q1));
    const double q2 = r.hi / b.hi;
    r = add(r, mul(b, -q2));
    const double q3 = r.hi / b.hi;
    DD q = quickTwoSum(q1, q2);
    return add(q, DD{q3, 0.0});
}

std::uint32_t floatBits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// pi / 2 in double-double, and a third word for tan's reduction.
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Mid = 0x1.1a62633145c07p-54;
constexpr double kPio2Lo = -0x1.f1976b7ed8fbcp-110;

// pi / 2 in four parts of at most 30 significant bits: k x part is exact for k < 2^23.
constexpr double kPio2Part[4] = {0x1.921fb54000000p+0, 0x1.10b4611800000p-30,
                                 0x1.313198a000000p-61, 0x1.701b839800000p-92};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// 2 / pi to 256 bits, most significant word first.
constexpr std::uint32_t kTwoOverPiBits[8] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                             0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561};

constexpr double kLn2Hi = 0x1.62e42fefa39efp-1;
constexpr double kLn2Lo = 0x1.abc9e3b39803fp-56;
// ln 2 in two parts, the first of 32 bits, so that k x part is exact for |k| < 2^21.
constexpr double kLn2Hi32 = 0x1.62e42fee00000p-1;
constexpr double kLn2Lo32 = 0x1.a39ef35600000p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// ---------------------------------------------------------------------------------
// Reduction of a float angle: x = q * pi/2 + r, |r| <= pi/4 (a little more for the
// largest arguments), r in double.

struct Reduced {
    int quadrant; // q mod 4
    double r;
};

// Bits [from, from + count) of a little-endian array of 32-bit limbs, count <= 32.
std::uint32_t bitsAt(const std::uint32_t* limbs, int nLimbs, int from, int count)
{
    std::uint64_t v = 0;
    const int limb = from >> 5;
    const int shift = from & 31;
    if (limb >= 0 && limb < nLimbs)
        v = limbs[limb];
    if (limb + 1 >= 0 && limb + 1 < nLimbs)
        v |= static_cast<std::uint64_t>(limbs[limb + 1]) << 32;
    v >>= shift;
    return static_cast<std::uint32_t>(v & ((count == 32) ? 0xffffffffull : ((1ull << count) - 1)));
}

// |x| >= 2^23: the exact product of x's 24-bit significand with 256 bits of 2/pi.
Reduced reduceLarge(float x)
{
    const std::uint32_t u = floatBits(x);
    const int e = static_cast<int>((u >> 23) & 0xff) - 150; // x = m * 2^e, e >= 0
    const std::uint64_t m = (u & 0x7fffff) | 0x800000;

    // P = m * T, little-endian 32-bit limbs.
    std::uint32_t p[9] = {};
    std::uint64_t carry = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t t = m * kTwoOverPiBits[7 - i] + carry;
        p[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    p[8] = static_cast<std::uint32_t>(carry);

    // x * 2/pi = P * 2^(e - 256): bit 256 - e of P is the units bit.
    const int units = 256 - e;
    int q = static_cast<int>(bitsAt(p, 9, units, 2));
    std::uint32_t f[3] = {bitsAt(p, 9, units - 96, 32), bitsAt(p, 9, units - 64, 32),
                          bitsAt(p, 9, units - 32, 32)}; // fraction, little-endian
    double sign = 1.0;
    if (f[2] & 0x80000000u) { // fraction >= 1/2: take the next quadrant, r < 0
        q += 1;
        std::uint64_t c = 1;
        for (std::uint32_t& w : f) {
            const std::uint64_t t = static_cast<std::uint64_t>(~w) + c;
            w = static_cast<std::uint32_t>(t);
            c = t >> 32;
        }
        sign = -1.0;
    }
    DD frac = quickTwoSum(static_cast<double>(f[2]) * 0x1p-32, static_cast<double>(f[1]) * 0x1p-64);
    frac = add(frac, DD{static_cast<double>(f[0]) * 0x1p-96, 0.0});
    const DD r = mul(frac, DD{kPio2Hi, kPio2Mid});
    Reduced out{q & 3, sign * (r.hi + r.lo)};
    if (x < 0.0f) {
        out.quadrant = (4 - out.quadrant) & 3;
        out.r = -out.r;
    }
    return out;
}

Reduced reduce(float xf)
{
    const double x = xf;
    if (std::fabs(x) <= 0.78539816339744830962)
        return {0, x};
    if (std::fabs(x) < 8388608.0) {
        const double k = std::nearbyint(x * kTwoOverPi);
        double r = x - k * kPio2Part[0];
        r -= k * kPio2Part[1];
        r -= k * kPio2Part[2];
        r -= k * kPio2Part[3];
        const long long ki = static_cast<long long>(k);
        return {static_cast<int>(ki & 3), r};
    }
    return reduceLarge(xf);
}

// Series coefficients, rounded once each by the compiler (IEEE division, correctly
// rounded at compile time as at run time).
template <int N>
struct Coefficients {
    double c[N + 1];
};

// (-1)^i / (2i + first)!: the series of sin (first 1) and cos (first 0).
template <int N>
constexpr Coefficients<N> alternatingFactorials(int first)
{
    Coefficients<N> out{};
    double factorial = 1.0;
    int n = 1;
    for (int i = 0; i <= N; ++i) {
        for (; n <= 2 * i + first; ++n)
            factorial *= n;
        out.c[i] = (i % 2 ? -1.0 : 1.0) / factorial;
    }
    return out;
}

// 1 / i!
template <int N>
constexpr Coefficients<N> inverseFactorials()
{
    Coefficients<N> out{};
    double factorial = 1.0;
    for (int i = 0; i <= N; ++i) {
        if (i > 0)
            factorial *= i;
        out.c[i] = 1.0 / factorial;
    }
    return out;
}

// (+-)1 / (2i + 1), the series of atanh (all +) and atan (alternating).
template <int N>
constexpr Coefficients<N> oddReciprocals(bool alternate)
{
    Coefficients<N> out{};
    for (int i = 0; i <= N; ++i)
        out.c[i] = ((alternate && i % 2) ? -1.0 : 1.0) / (2 * i + 1);
    return out;
}

// Horner's scheme from the highest coefficient down to c[from].
template <int N>
double horner(const Coefficients<N>& k, int from, double z)
{
    double p = k.c[N];
    for (int i = N - 1; i >= from; --i)
        p = p * z + k.c[i];
    return p;
}

constexpr Coefficients<8> kSinSeries = alternatingFactorials<8>(1); // to r^17
constexpr Coefficients<10> kCosSeries = alternatingFactorials<10>(0); // to r^20
constexpr Coefficients<17> kExpSeries = inverseFactorials<17>();
constexpr Coefficients<12> kAtanhSeries = oddReciprocals<12>(false); // to s^25
constexpr Coefficients<12> kAtanSeries = oddReciprocals<12>(true); // to a^25

// sin and cos of |r| <= pi/4 (a little more is fine).
double sinPoly(double r)
{
    const double z = r * r;
    return r + r * z * horner(kSinSeries, 1, z);
}

double cosPoly(double r)
{
    const double z = r * r;
    return 1.0 + z * horner(kCosSeries, 1, z);
}

// ---------------------------------------------------------------------------------
// Double-precision logarithm and exponential for pow.

// ln x for a finite x > 0, as hi + lo.
DD logDD(double x)
{
    int e = 0;
    double m = std::frexp(x, &e); // exact: x = m * 2^e, m in [1/2, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
    const double num = m - 1.0; // exact (Sterbenz)
    const double den = m + 1.0;
    const double s = num / den;
    // The leading term in double-double: s with its division's remainder.
    const DD prod = twoProduct(s, den);
    const double sLo = ((num - prod.hi) - prod.lo) / den;
    const double z = s * s;
    // 2 atanh(s) = 2 s + 2 s z (1/3 + z/5 + ...)
    const DD lm = add(DD{2.0 * s, 2.0 * sLo}, DD{2.0 * s * z * horner(kAtanhSeries, 1, z), 0.0});
    const DD ln2{kLn2Hi, kLn2Lo};
    return add(mul(ln2, static_cast<double>(e)), lm);
}

// e^z for a double z, z = hi + lo with |lo| small.
double expDD(DD z)
{
    if (z.hi > 710.0)
        return std::numeric_limits<double>::infinity();
    if (z.hi < -746.0)
        return 0.0;
    const double k = std::nearbyint(z.hi * kInvLn2);
    double r = (z.hi - k * kLn2Hi32) - k * kLn2Lo32; // the first product is exact
    r += z.lo;
    const double v = 1.0 + r * horner(kExpSeries, 1, r);
    return std::ldexp(v, static_cast<int>(k)); // exact scaling (but for subnormals)
}

bool isInteger(float y)
{
    return std::floor(y) == y;
}

bool isOddInteger(float y)
{
    if (!isInteger(y) || std::fabs(y) >= 16777216.0f)
        return false;
    return (static_cast<long long>(y) & 1) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------

float sin(float x)
{
    if (!std::isfinite(x))
        return x - x; // NaN for NaN and infinities
    if (x == 0.0f)
        return x; // keeps -0
    const Reduced red = reduce(x);
    double v = 0.0;
    switch (red.quadrant) {
    case 0: v = sinPoly(red.r); break;
    case 1: v = cosPoly(red.r); break;
    case 2: v = -sinPoly(red.r); break;
    default: v = -cosPoly(red.r); break;
    }
    return static_cast<float>(v);
}

float cos(float x)
{
    if (!std::isfinite(x))
        return x - x;
    const Reduced red = reduce(x);
    double v = 0.0;
    switch (red.quadrant) {
    case 0: v = cosPoly(red.r); break;
    case 1: v = -sinPoly(red.r); break;
    case 2: v = -cosPoly(red.r); break;
    default: v = sinPoly(red.r); break;
    }
    return static_cast<float>(v);
}

float atan(float xf)
{
    if (std::isnan(xf))
        return xf;
    const double x = std::fabs(static_cast<double>(xf));
    const bool invert = x > 1.0;
    double a = invert ? 1.0 / x : x;
    // Two halvings of the angle, atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))), bring a to
    // at most tan(pi/16) < 0.2.
    for (int i = 0; i < 2; ++i)
        a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double z = a * a;
    const double s = a + a * z * horner(kAtanSeries, 1, z);
    double v = 4.0 * s;
    if (invert)
        v = (kPio2Hi - v) + kPio2Mid;
    return static_cast<float>(std::signbit(xf) ? -v : v);
}

float pow(float xf, float yf)
{
    if (yf == 0.0f || xf == 1.0f)
        return 1.0f;
    if (std::isnan(xf) || std::isnan(yf))
        return xf + yf;
    // The eases' commonest rate. The logarithm and exponential below give x itself for
    // every float x (all 2^32 were compared once, off the test run): the same bits,
    // without their cost.
    if (yf == 1.0f)
        return xf;
    const bool yOdd = isOddInteger(yf);
    if (xf == 0.0f) {
        const float mag = yf < 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
        return (yOdd && std::signbit(xf)) ? -mag : mag;
    }
    if (std::isinf(yf)) {
        const float ax = std::fabs(xf);
        if (ax == 1.0f)
            return 1.0f;
        return ((ax > 1.0f) == (yf > 0.0f)) ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    if (std::isinf(xf)) {
        const float mag = yf < 0.0f ? 0.0f : std::numeric_limits<float>::infinity();
        return (xf < 0.0f && yOdd) ? -mag : mag;
    }
    double sign = 1.0;
    if (xf < 0.0f) {
        if (!isInteger(yf))
            return std::numeric_limits<float>::quiet_NaN();
        if (yOdd)
            sign = -1.0;
    }
    const DD l = logDD(std::fabs(static_cast<double>(xf)));
    const DD z = mul(l, static_cast<double>(yf));
    return static_cast<float>(sign * expDD(z));
}

double tan(double x)
{
    if (!std::isfinite(x))
        return x - x;
    if (x == 0.0)
        return x;
    // x = k pi/2 + r in double-double; three words of pi/2 are plenty for the game's
    // arguments (a turn or two), and stay exact-enough for |x| below 2^20.
    const double k = std::nearbyint(x * kTwoOverPi);
    const DD e = twoProduct(k, kPio2Hi);
    DD r = add(DD{x, 0.0}, DD{-e.hi, -e.lo});
    r = add(r, mul(DD{kPio2Mid, kPio2Lo}, -k));
    // sin and cos of r in double-double by their Taylor series.
    const DD z = mul(r, r);
    DD s{0.0, 0.0};
    DD c{0.0, 0.0};
    for (int n = 29; n >= 3; n -= 2) {
        s = div(mul(add(s, DD{1.0, 0.0}), z), DD{-static_cast<double>(n) * (n - 1), 0.0});
    }
    for (int n = 30; n >= 2; n -= 2) {
        c = div(mul(add(c, DD{1.0, 0.0}), z), DD{-static_cast<double>(n) * (n - 1), 0.0});
    }
    const DD sinR = add(r, mul(r, s));
    const DD cosR = add(DD{1.0, 0.0}, c);
    const bool odd = std::fmod(k, 2.0) != 0.0; // k may be far beyond any integer type
    const DD t = odd ? div(cosR, sinR) : div(sinR, cosR);
    const double v = t.hi + t.lo;
    return odd ? -v : v;
}

} // namespace zen::math
