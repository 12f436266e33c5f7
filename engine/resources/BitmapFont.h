// Bitmap fonts in the text ".fnt" format, and the cache of loaded fonts.
//
// Lines read: "common" (lineHeight, required and above 0; base, scaleW, scaleH),
// "page id= file=" (the page images, beside the .fnt), "char id= x= y= width= height=
// xoffset= yoffset= xadvance= [page=]" and "kerning first= second= amount=". Other
// lines ("info", "chars", "kernings") and unknown keys are skipped. Values are
// integers or quoted strings. A line of a known kind that lacks a key, a number that
// does not parse, a negative glyph size, a glyph on a page that is not there or
// outside its page image, or a page image that cannot be loaded refuses the font.
// Depends on FileUtils and the texture cache.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zen {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0; // pixels in the page, origin top left
    int xoffset = 0, yoffset = 0; // from the pen to the glyph's top left, y down
    int xadvance = 0;
    int page = 0;
};

class BitmapFont {
public:
    // Parses the text of a .fnt without loading its pages; nullopt when malformed.
    static std::optional<BitmapFont> parse(std::string_view text);

    int getLineHeight() const { return m_LineHeight; }
    int getBase() const { return m_Base; }
    // Null for a character the font does not have.
    const BitmapGlyph* glyph(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;
    std::size_t glyphCount() const { return m_Glyphs.size(); }

    // Page image names as the file gives them, by page id.
    const std::vector<std::string>& getPageFiles() const { return m_PageFiles; }
    // The loaded page textures (after loadPages); null where not loaded.
    Texture2D* getPageTexture(int page) const;
    // Loads the page images from the given folder and checks every glyph against its
    // page; false refuses the font.
    bool loadPages(const std::string& folder);

private:
    // The "common" line's values; false when the line height is missing or not above 0.
    bool readCommon(std::optional<int> lineHeight, std::optional<int> base);
    bool everyGlyphHasItsPage() const;

    int m_LineHeight = 0;
    int m_Base = 0;
    std::vector<std::string> m_PageFiles;
    std::vector<RefPtr<Texture2D>> m_Pages;
    std::unordered_map<char32_t, BitmapGlyph> m_Glyphs;
    std::map<std::pair<char32_t, char32_t>, int> m_Kernings;
};

// Parsed fonts by file, shared by every label that uses them.
class BitmapFontCache {
public:
    static BitmapFontCache& instance();

    // The font of a .fnt (a name through the search paths); null when it is missing
    // or refused.
    std::shared_ptr<const BitmapFont> fontForFile(const std::string& fntFile);
    void removeAllFonts() { m_Fonts.clear(); }
    std::size_t getFontCount() const { return m_Fonts.size(); }

private:
    BitmapFontCache() = default;
    std::map<std::string, std::shared_ptr<const BitmapFont>> m_Fonts; // by full path
};

// Decodes one UTF-8 character at text[pos], advancing pos; a malformed sequence
// yields U+FFFD and skips one byte.
char32_t nextUtf8(std::string_view text, std::size_t& pos);

} // namespace zen
