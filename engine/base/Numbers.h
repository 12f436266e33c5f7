// Reading numbers from text the strict way: the whole text must be the number (no
// blanks, no trailing characters), in the C locale, whatever the process's locale.
#pragma once

#include "engine/base/FloatText.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zen {

template <typename Number>
std::optional<Number> parseWholeNumber(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<Number>)
        read = readFloat(text.data(), end, value);
    else
        read = std::from_chars(text.data(), end, value);
    const auto [stop, error] = read;
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace zen
