// Fuzz target: the bitmap-font reader and the UTF-8 decoding of label text.
// libFuzzer style; built only with the fuzz option (clang, -fsanitize=fuzzer).
#include "engine/resources/BitmapFont.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto font = zen::BitmapFont::parse(text)) {
        // What a label asks of a font while laying out.
        char32_t previous = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            char32_t code = zen::nextUtf8(text, pos);
            if (const zen::BitmapGlyph* glyph = font->glyph(code)) {
                (void)glyph->xadvance;
                (void)font->kerning(previous, code);
            }
            previous = code;
        }
    }
    return 0;
}
