// Our float and double reading and writing against the standard library's on this machine, which
// has both: the same numbers and the same stops for every text the content and the
// settings hold, for the edges of the format, and for a sweep of floats.
#include "engine/base/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

template <typename Real>
using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;

template <typename Real>
struct Read {
    std::errc error;
    std::ptrdiff_t used;
    Bits<Real> bits; // of the value after the call (untouched: the sentinel's)
};

template <typename Real>
constexpr Real kSentinel = Real(12345.5);

template <typename Real>
Read<Real> ReadOurs(const std::string& text)
{
    Real value = kSentinel<Real>;
    const auto [end, error] = zen::readFloat(text.data(), text.data() + text.size(), value);
    return {error, end - text.data(), std::bit_cast<Bits<Real>>(value)};
}

// libc++ has no floating-point from_chars/to_chars (the reason for our routine): there
// the comparisons with the standard library are left to the builds on libstdc++.
#if defined(_LIBCPP_VERSION)
constexpr bool kStandardReadsFloats = false;
#else
constexpr bool kStandardReadsFloats = true;
#endif

template <typename Real>
Read<Real> ReadStandard(const std::string& text)
{
    Real value = kSentinel<Real>;
    if constexpr (kStandardReadsFloats) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return {error, end - text.data(), std::bit_cast<Bits<Real>>(value)};
    } else {
        return ReadOurs<Real>(text);
    }
}

template <typename Real>
std::string WriteOurs(Real value)
{
    char buffer[64];
    const auto [end, error] = zen::writeFloat(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

template <typename Real>
std::string WriteStandard(Real value)
{
    if constexpr (kStandardReadsFloats) {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        EXPECT_EQ(error, std::errc());
        return std::string(buffer, end);
    } else {
        return WriteOurs(value);
    }
}

template <typename Real>
void ExpectSameRead(const std::string& text)
{
    const Read<Real> ours = ReadOurs<Real>(text);
    const Read<Real> standard = ReadStandard<Real>(text);
    EXPECT_EQ(ours.error, standard.error) << "'" << text << "' as " << sizeof(Real) << " bytes";
    EXPECT_EQ(ours.used, standard.used) << "'" << text << "' as " << sizeof(Real) << " bytes";
    // NaN's payload bits are the library's own business; NaN is NaN.
    if (std::isnan(std::bit_cast<Real>(standard.bits)))
        EXPECT_TRUE(std::isnan(std::bit_cast<Real>(ours.bits))) << "'" << text << "'";
    else
        EXPECT_EQ(ours.bits, standard.bits) << "'" << text << "' as " << sizeof(Real) << " bytes";
}

template <typename Real>
void ExpectSameWrite(Real value)
{
    const std::string ours = WriteOurs(value);
    EXPECT_EQ(ours, WriteStandard(value)) << std::bit_cast<Bits<Real>>(value);
    // And it reads back to the same number.
    EXPECT_EQ(ReadOurs<Real>(ours).bits, std::bit_cast<Bits<Real>>(value)) << ours;
}

// Every number in the built content's property lists: reals, and the "{x,y}" pairs
// and "{{x,y},{w,h}}" rectangles of the atlases.
std::set<std::string> ContentNumbers()
{
    std::set<std::string> numbers;
    const std::regex real("<real>([^<]*)</real>");
    const std::regex inBraces("[-+0-9.eE]+");
    const std::regex braced("<string>(\\{[^<]*\\})</string>");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZESTORA_CONTENT_DIR)) {
        if (entry.path().extension() != ".plist")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string whole = text.str();
        for (std::sregex_iterator it(whole.begin(), whole.end(), real), end; it != end; ++it)
            numbers.insert((*it)[1]);
        for (std::sregex_iterator it(whole.begin(), whole.end(), braced), end; it != end; ++it) {
            const std::string inside = (*it)[1];
            for (std::sregex_iterator n(inside.begin(), inside.end(), inBraces); n != std::sregex_iterator(); ++n)
                numbers.insert(n->str());
        }
    }
    return numbers;
}

TEST(FloatText, ReadsEveryNumberOfTheContentAsTheStandardLibraryDoes)
{
    if (!kStandardReadsFloats)
        GTEST_SKIP() << "this C++ library has no floating-point from_chars and to_chars to compare with";
    const std::set<std::string> numbers = ContentNumbers();
    ASSERT_GT(numbers.size(), 50u) << "the content's property lists were not found";
    // Reals are read as doubles, the numbers of geometry strings as floats.
    for (const std::string& text : numbers) {
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
}

TEST(FloatText, ReadsTheEdgesOfTheFormatAsTheStandardLibraryDoes)
{
    if (!kStandardReadsFloats)
        GTEST_SKIP() << "this C++ library has no floating-point from_chars and to_chars to compare with";
    const char* const cases[] = {
        // plain numbers and what the settings file holds
        "0", "-0", "1", "-1", "0.5", ".5", "5.", "-.5", "1.25", "3.14159265358979", "0.016666668", "100", "1e3", "1E3",
        "1e-3", "1e+3", "2.5e10", "123456789", "16777217", "0.1", "0.3", "9999999", "-9999999", "10000000",
        "0000000", "-0000012", "00000012", "1234567.", "7e1",
        // partial reads: the number stops where the format does
        "1e", "1e+", "1e-x", "1.5x", "12,5", "1..2", "-", "", ".", "-.", "e5", "+1", " 1", "1 ", "0x10", "00012",
        // specials, in any case, with what follows them
        "inf", "-inf", "INF", "Infinity", "infinit", "infx", "nan", "-nan", "NaN", "nan(123)", "nan(abc_1)", "nan(",
        "nan(1", "nanx",
        // out of range and the subnormals in between
        "1e39", "-1e39", "3.4028235e38", "3.4028236e38", "1e-46", "1e-45", "1.4e-45", "1e-40", "1e-38",
        "1e400", "1e-400", "0e999",
        // many digits
        "0.000000000000000000000000000000000000000000001", "179769313486231570000000000000000000000",
        "1.00000005960464477539062500000000001", "1.000000059604644775390625",
        // the double's edges
        "1.7976931348623157e308", "1.7976931348623159e308", "4.9406564584124654e-324", "2e-324", "1e-310",
        "2.2250738585072014e-308", "0.1000000000000000055511151231257827",
    };
    for (const char* text : cases) {
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
}

TEST(FloatText, ReadsAlikeInALocaleWithADecimalComma)
{
    if (!kStandardReadsFloats)
        GTEST_SKIP() << "this C++ library has no floating-point from_chars and to_chars to compare with";
    // The host may set a locale; a number file means the same in every one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const Read<float> read = ReadOurs<float>("1.5");
    const std::string written = WriteOurs(2.25f);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(read.error, std::errc());
    EXPECT_EQ(read.used, 3);
    EXPECT_EQ(std::bit_cast<float>(read.bits), 1.5f);
    EXPECT_EQ(written, "2.25");
}

TEST(FloatText, WritesAsTheStandardLibraryDoes)
{
    if (!kStandardReadsFloats)
        GTEST_SKIP() << "this C++ library has no floating-point from_chars and to_chars to compare with";
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.1f, 1.0f / 3.0f, 100.0f, 1e6f, 1234567.0f,
                                 12345678.0f, 1e20f, 1e-4f, 1e-5f, 0.001f, 123.456f, 3.4028235e38f, 1.17549435e-38f,
                                 1.4e-45f, 16777216.0f, 0.016666668f, 60.0f, -250.0f, INFINITY, -INFINITY};
    // A sweep: powers of ten and their neighbours, and floats spread over every exponent.
    for (int power = -45; power <= 38; ++power) {
        const float v = std::pow(10.0f, float(power));
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0f));
        values.push_back(std::nextafter(v, INFINITY));
    }
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00a1b2c3u)
        values.push_back(std::bit_cast<float>(bits));
    for (int i = -2000; i <= 2000; ++i)
        values.push_back(float(i) / 64.0f);
    for (float value : values) {
        ExpectSameWrite(value);
        ExpectSameWrite(double(value));
    }
    for (std::uint64_t bits = 1; bits < 0x7ff0000000000000ull; bits += 0x000a1b2c3d4e5f61ull)
        ExpectSameWrite(std::bit_cast<double>(bits));
    for (double value : {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e23, 5e-324, 1.7976931348623157e308, 123456789012345678.0})
        ExpectSameWrite(value);
    EXPECT_EQ(WriteOurs(float(NAN)), WriteStandard(float(NAN)));
    EXPECT_EQ(WriteOurs(double(NAN)), WriteStandard(double(NAN)));
}

TEST(FloatText, RefusesToWriteIntoTooSmallABuffer)
{
    char buffer[4];
    const auto [end, error] = zen::writeFloat(buffer, buffer + sizeof buffer, 123.456f);
    EXPECT_EQ(error, std::errc::value_too_large);
    EXPECT_EQ(end, buffer + sizeof buffer);
}

} // namespace
