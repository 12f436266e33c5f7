/*
 * Copies text byte by byte, escaping control bytes; the limit counts input bytes, so escapes can
 * make the result longer.
 */
#include "shell/Printable.h"

namespace shell {

std::string Printable(std::string_view text, std::size_t limit)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string shown;
    const std::size_t kept = text.size() > limit ? limit : text.size();
    shown.reserve(kept + 3);
    for (std::size_t i = 0; i < kept; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Unsigned bytes keep UTF-8 values from comparing as negative. Byte 0x1b becomes \x1b:
        // high digit 1, low digit 11, "b".
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 15];
        } else {
            shown += char(byte);
        }
    }
    if (kept < text.size())
        shown += "...";
    return shown;
}

} // namespace shell
