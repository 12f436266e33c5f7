// Reading numbers from text the strict way: the whole text must be the number (no
// blanks, no trailing characters), in the C locale, whatever the process's locale.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace zen {

template <typename Number>
std::optional<Number> parseWholeNumber(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace zen
