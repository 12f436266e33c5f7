// The strict number reader gives the same answers with every C++ library (floating
// point is read by our own routine, which libc++'s missing from_chars needs): both must
// take and refuse the same texts.
#include "engine/base/Numbers.h"
#include "engine/base/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

struct FloatCase {
    const char* text;
    std::optional<float> want;
};

const FloatCase kFloatCases[] = {
    {"1.5", 1.5f},
    {"-0.25", -0.25f},
    {"0.1", 0.1f},
    {"1e3", 1000.0f},
    {"2.5E-2", 0.025f},
    {"3.4028235e38", std::numeric_limits<float>::max()},
    {"16777217", 16777216.0f}, // rounded to the nearest float
    {"7", 7.0f},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1.5x", std::nullopt},
    {"1e", std::nullopt},
    {"0x10", std::nullopt},
    {"--1", std::nullopt},
    {"1e39", std::nullopt}, // beyond float
    {"1,5", std::nullopt},  // the C locale's point only
};

TEST(ParseWholeNumber, FloatsAreReadAlikeByEveryLibrary)
{
    for (const FloatCase& c : kFloatCases) {
        const std::optional<float> got = zen::parseWholeNumber<float>(c.text);
        if (!c.want) {
            EXPECT_FALSE(got.has_value()) << "'" << c.text << "' gave " << *got;
            continue;
        }
        ASSERT_TRUE(got.has_value()) << "'" << c.text << "' was refused";
        EXPECT_EQ(*got, *c.want) << "'" << c.text << "'";
    }
}

struct LeadingCase {
    const char* text;
    std::size_t taken; // 0: no number
    float want;
};

const LeadingCase kLeadingCases[] = {
    {"1.5, 2", 3, 1.5f},    {"-2}", 2, -2.0f},   {".5x", 2, 0.5f},   {"1.", 2, 1.0f},
    {"1e3}", 3, 1000.0f},   {"1e}", 1, 1.0f},    {"1e+}", 1, 1.0f},  {"2E-1,", 4, 0.2f},
    {"x1", 0, 0.0f},        {"-x", 0, 0.0f},     {".", 0, 0.0f},     {"inf", 0, 0.0f},
    {"1e39,", 0, 0.0f},     {"+1", 0, 0.0f},     {"", 0, 0.0f},
};

// The number at the start of a text, as the property-list reader takes it: finite only.
std::size_t LeadingFloat(std::string_view text, float& value)
{
    float read = 0.0f;
    const auto [stop, error] = zen::readFloat(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || !std::isfinite(read))
        return 0;
    value = read;
    return static_cast<std::size_t>(stop - text.data());
}

TEST(ParseWholeNumber, ALeadingFloatStopsWhereFromCharsWould)
{
    for (const LeadingCase& c : kLeadingCases) {
        float value = -99.0f;
        EXPECT_EQ(LeadingFloat(std::string_view(c.text), value), c.taken) << "'" << c.text << "'";
        if (c.taken != 0) {
            EXPECT_EQ(value, c.want) << "'" << c.text << "'";
        }
    }
}

TEST(ParseWholeNumber, IntegersAreWholeAndInRange)
{
    EXPECT_EQ(zen::parseWholeNumber<int>("42"), 42);
    EXPECT_EQ(zen::parseWholeNumber<int>("-7"), -7);
    for (const char* text : {"", "+1", " 1", "1 ", "1.0", "2147483648", "0x1"})
        EXPECT_FALSE(zen::parseWholeNumber<int>(text).has_value()) << "'" << text << "'";
}

} // namespace
