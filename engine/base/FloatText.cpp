#include "engine/base/FloatText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace zen {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The length of `word` at `at` compared without case, or 0.
std::size_t Matches(const char* at, const char* last, const char* word)
{
    const std::size_t size = std::strlen(word);
    if (std::size_t(last - at) < size)
        return 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (Lower(at[i]) != word[i])
            return 0;
    }
    return size;
}

// strtof reads the decimal point of the C library's locale, which a host may have set.
char LocaleDecimalPoint()
{
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

// Reads what the C library wrote with "%.*e": the digits and the power of ten of the
// first one.
void Digits(const char* text, std::string& digits, int& exponent)
{
    digits.clear();
    const char* at = text;
    for (; *at && *at != 'e'; ++at) {
        if (IsDigit(*at))
            digits += *at;
    }
    exponent = *at == 'e' ? std::atoi(at + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

std::string Scientific(bool negative, const std::string& digits, int exponent)
{
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

template <typename Real>
std::string Fixed(Real value, const std::string& digits, int exponent)
{
    const int count = int(digits.size());
    if (exponent >= 0 && exponent + 1 >= count) {
        // A whole number is written whole, every digit exact: as long as the shortest
        // digits padded with zeros, and what the standard library writes.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", double(value));
        return whole;
    }
    std::string out = value < 0 ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(std::size_t(-exponent - 1), '0');
        out += digits;
    } else {
        out.append(digits, 0, std::size_t(exponent + 1));
        out += '.';
        out.append(digits, std::size_t(exponent + 1));
    }
    return out;
}

template <typename Real>
Real Convert(const char* text)
{
    if constexpr (std::is_same_v<Real, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <typename Real>
Real ReadBack(const char* text)
{
    std::string copy = text;
    const char point = LocaleDecimalPoint();
    for (char& c : copy) {
        if (c == '.' || c == ',')
            c = point;
    }
    return Convert<Real>(copy.c_str());
}

template <typename Real>
std::from_chars_result Read(const char* first, const char* last, Real& value)
{
    const char* at = first;
    const bool negative = at < last && *at == '-';
    if (negative)
        ++at;
    if (std::size_t n = Matches(at, last, "infinity"); n || (n = Matches(at, last, "inf"))) {
        value = negative ? -INFINITY : INFINITY;
        return {at + n, std::errc()};
    }
    if (std::size_t n = Matches(at, last, "nan")) {
        at += n;
        // nan(chars): the chars are letters, digits and '_' up to the closing bracket.
        if (at < last && *at == '(') {
            const char* close = at + 1;
            while (close < last && (IsDigit(*close) || (Lower(*close) >= 'a' && Lower(*close) <= 'z') || *close == '_'))
                ++close;
            if (close < last && *close == ')')
                at = close + 1;
        }
        value = negative ? -NAN : NAN;
        return {at, std::errc()};
    }

    // A whole number of up to seven digits (the atlases' rectangles) is exact in a
    // float: what strtof gives, without the copy and the locale.
    {
        const char* end = at;
        while (end < last && end - at < 8 && IsDigit(*end))
            ++end;
        const bool more = end < last && (IsDigit(*end) || *end == '.' || *end == 'e' || *end == 'E');
        if (end > at && end - at <= 7 && !more) {
            long whole = 0;
            for (const char* d = at; d < end; ++d)
                whole = whole * 10 + (*d - '0');
            value = negative ? -static_cast<Real>(whole) : static_cast<Real>(whole);
            return {end, std::errc()};
        }
    }
    const char point = LocaleDecimalPoint();
    std::string text = negative ? "-" : "";
    std::size_t digits = 0;
    for (; at < last && IsDigit(*at); ++at, ++digits)
        text += *at;
    if (at < last && *at == '.') {
        text += point;
        for (++at; at < last && IsDigit(*at); ++at, ++digits)
            text += *at;
    }
    if (digits == 0)
        return {first, std::errc::invalid_argument};
    // An exponent counts only with a digit after it: "1e" and "1e+" read as 1.
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* power = at + 1;
        if (power < last && (*power == '+' || *power == '-'))
            ++power;
        if (power < last && IsDigit(*power)) {
            text += 'e';
            if (power == at + 2)
                text += at[1]; // the sign
            for (; power < last && IsDigit(*power); ++power)
                text += *power;
            at = power;
        }
    }

    errno = 0;
    const Real read = Convert<Real>(text.c_str());
    // Out of range: too large, or too small to be anything but zero. A subnormal is
    // a number all the same.
    if (errno == ERANGE && (std::isinf(read) || read == Real(0)))
        return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

template <typename Real>
std::to_chars_result Write(char* first, char* last, Real value)
{
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == Real(0)) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back to the same number (nine always
        // do for a float, seventeen for a double).
        constexpr int kMost = std::is_same_v<Real, float> ? 9 : 17;
        char text[48];
        for (int precision = 0; precision < kMost; ++precision) {
            std::snprintf(text, sizeof text, "%.*e", precision, double(value));
            if (ReadBack<Real>(text) == value)
                break;
        }
        std::string digits;
        int exponent = 0;
        Digits(text, digits, exponent);
        const std::string fixed = Fixed(value, digits, exponent);
        const std::string scientific = Scientific(value < 0, digits, exponent);
        out = fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (out.size() > std::size_t(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

} // namespace

std::from_chars_result readFloat(const char* first, const char* last, float& value)
{
    return Read(first, last, value);
}

std::from_chars_result readFloat(const char* first, const char* last, double& value)
{
    return Read(first, last, value);
}

std::to_chars_result writeFloat(char* first, char* last, float value)
{
    return Write(first, last, value);
}

std::to_chars_result writeFloat(char* first, char* last, double value)
{
    return Write(first, last, value);
}

} // namespace zen
