// Floats and doubles to and from text, the same way on every platform and in every
// locale: the results of std::from_chars and std::to_chars, which some C++ libraries
// (the browser's and a phone's) do not have for floating-point numbers.
//
// readFloat reads the general format ([-]digits[.digits][e[+|-]digits], inf,
// infinity, nan), no leading blank or '+'; a number too large or too small for a
// float (a double) is result_out_of_range and leaves `value` as it was. writeFloat writes the
// shortest text that reads back to the same number, fixed or scientific, whichever is
// shorter (fixed on a tie).
#pragma once

#include <charconv>

namespace zen {

std::from_chars_result readFloat(const char* first, const char* last, float& value);
std::from_chars_result readFloat(const char* first, const char* last, double& value);
std::to_chars_result writeFloat(char* first, char* last, float value);
std::to_chars_result writeFloat(char* first, char* last, double value);

} // namespace zen
