// Floats to and from text, the same way on every platform and in every locale: the
// results of std::from_chars and std::to_chars for a float, which some C++ libraries
// (the browser's and a phone's) do not have for floating-point numbers.
//
// readFloat reads the general format ([-]digits[.digits][e[+|-]digits], inf,
// infinity, nan), no leading blank or '+'; a number too large or too small for a
// float is result_out_of_range and leaves `value` as it was. writeFloat writes the
// shortest text that reads back to the same float, fixed or scientific, whichever is
// shorter (fixed on a tie).
#pragma once

#include <charconv>

namespace zen {

std::from_chars_result readFloat(const char* first, const char* last, float& value);
std::to_chars_result writeFloat(char* first, char* last, float value);

} // namespace zen
