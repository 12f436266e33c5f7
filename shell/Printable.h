// Text from a file, made safe to print on a terminal: control bytes (an escape
// sequence, a NUL, a carriage return) are shown as \xHH, and a long text is cut
// short, so that a damaged or hostile file can neither drive the terminal nor flood it.
// Other bytes (UTF-8 included) are kept as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// At most `limit` bytes of `text` are shown; a longer text ends with "...".
std::string Printable(std::string_view text, std::size_t limit = 200);

} // namespace shell
