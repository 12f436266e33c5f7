// Reading numbers from text the strict way: the whole text must be the number (no
// blanks, no trailing characters), in the C locale, whatever the process's locale.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

#if defined(_LIBCPP_VERSION)
#include <locale>
#include <sstream>
#include <string>
#endif

namespace zen {

#if defined(_LIBCPP_VERSION)
// libc++ (clang's, the phone's and the browser build's) has no from_chars for floating
// point yet. A stream in the classic locale reads the same correctly rounded value;
// what from_chars refuses and a stream would take (blanks, a '+', hexadecimal) is
// refused first.
template <typename Number>
std::optional<Number> parseWholeFloatByStream(std::string_view text)
{
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text[digits] == '+' || text[digits] == '-' || text[digits] == ' ' ||
        (text[digits] >= '\t' && text[digits] <= '\r') ||
        (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')))
        return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    Number value{};
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return value;
}
#endif

template <typename Number>
std::optional<Number> parseWholeNumber(std::string_view text)
{
#if defined(_LIBCPP_VERSION)
    if constexpr (std::is_floating_point_v<Number>) {
        return parseWholeFloatByStream<Number>(text);
    } else
#endif
    {
        Number value{};
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end) {
            return std::nullopt;
        }
        return value;
    }
}

// Reads the number at the start of `text` as from_chars does (general format, C
// locale) into `value`: the count of characters it took, or 0 when the text does not
// start with a number that fits (infinities and NaNs are refused).
template <typename Number>
std::size_t parseLeadingFloat(std::string_view text, Number& value)
{
#if defined(_LIBCPP_VERSION)
    const auto isDigit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    for (; isDigit(at); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; isDigit(at); ++at)
            ++digits;
    if (digits == 0)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (isDigit(exponent)) { // a bare "e" is not part of the number
            for (at = exponent; isDigit(at); ++at) {
            }
        }
    }
    const std::optional<Number> parsed = parseWholeFloatByStream<Number>(text.substr(0, at));
    if (!parsed)
        return 0;
    value = *parsed;
    return at;
#else
    Number read{};
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || !std::isfinite(read))
        return 0;
    value = read;
    return static_cast<std::size_t>(stop - text.data());
#endif
}

} // namespace zen
