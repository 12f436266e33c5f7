// The .fnt reader and the font cache.
#include "engine/resources/BitmapFont.h"

#include "engine/io/FileUtils.h"
#include "engine/resources/ContentPath.h"
#include "engine/resources/TextureCache.h"

#include <charconv>

namespace zen {

namespace {

// Page ids above this are refused: a file cannot make us allocate for a huge id.
constexpr int kMaxPages = 64;
// Both glyphOf and nextUtf8 hold ids to this limit, the last Unicode code point, so the font's
// keys and the decoded text share one range.
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// The carriage return counts as blank because parse cuts only at '\n'; otherwise a file with
// "\r\n" endings would leave '\r' on the last value and its number would not parse.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// One line: its tag and its key=value pairs (quotes taken off).
struct Line {
    // The tag, keys and values are views into the text given to parse, so a Line must not outlive
    // that text.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    bool wellFormed = true;

    // A linear search in file order, so the first of two equal keys wins. The pointer refers into
    // values and holds only while the Line lives unchanged.
    const std::string_view* find(std::string_view key) const
    {
        for (const auto& [k, v] : values) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
};

// For page id=0 file="a b.png" this gives the tag "page" and the pairs id/0 and file/a b.png.
// Every pass of the main loop consumes at least one character, so odd input cannot stall it.
Line splitLine(std::string_view line)
{
    Line out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
    };
    skipBlanks();
    std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) {
        ++i;
    }
    out.tag = line.substr(start, i - start);
    for (skipBlanks(); i < line.size(); skipBlanks()) {
        start = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i])) {
            ++i;
        }
        std::string_view key = line.substr(start, i - start);
        if (i >= line.size() || line[i] != '=') {
            continue; // a bare word: nothing we read
        }
        ++i;
        std::string_view value;
        // A quoted value may contain blanks and '='. It ends at the next quote, with no escapes,
        // and an unclosed quote marks the whole line as malformed.
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                out.wellFormed = false;
                return out;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && !isBlank(line[i])) {
                ++i;
            }
            value = line.substr(start, i - start);
        }
        out.values.emplace_back(key, value);
    }
    return out;
}

// The integer under a key; nullopt when the key is absent or not a whole integer.
std::optional<int> integer(const Line& line, std::string_view key)
{
    const std::string_view* text = line.find(key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    const char* first = text->data();
    const char* last = first + text->size();
    // std::from_chars reads a leading '-' but not a '+', so the plus is stepped over here.
    if (*first == '+') {
        ++first;
    }
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // The end test makes "12px" fail even though 12 was read from it; a value too large for int
    // fails through the error code.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

struct PageLine {
    std::size_t id = 0;
    std::string file;
};

// A "page" line: its id within the page limit and a file name.
std::optional<PageLine> pageOf(const Line& line)
{
    auto id = integer(line, "id");
    const std::string_view* file = line.find("file");
    // The sign is tested before the id becomes a size_t in the result. Ids 0 to 63 pass, which
    // also bounds the resize in parse.
    if (!id || *id < 0 || *id >= kMaxPages || !file || file->empty()) {
        return std::nullopt;
    }
    return PageLine{std::size_t(*id), std::string(*file)};
}

// A "char" line: every metric present and whole, no negative size, a page in range.
std::optional<std::pair<char32_t, BitmapGlyph>> glyphOf(const Line& line)
{
    auto id = integer(line, "id");
    if (!id || *id < 0 || char32_t(*id) > kMaxCodePoint) {
        return std::nullopt;
    }
    BitmapGlyph glyph;
    // Each key is paired with the address of its field in the local glyph, so one loop can read
    // them all and a single missing or unreadable metric refuses the line.
    std::pair<const char*, int*> fields[] = {{"x", &glyph.x},
                                             {"y", &glyph.y},
                                             {"width", &glyph.width},
                                             {"height", &glyph.height},
                                             {"xoffset", &glyph.xoffset},
                                             {"yoffset", &glyph.yoffset},
                                             {"xadvance", &glyph.xadvance}};
    for (auto& [key, field] : fields) {
        auto value = integer(line, key);
        if (!value) {
            return std::nullopt;
        }
        *field = *value;
    }
    // An absent page leaves the default 0, while one that is present but not an integer refuses
    // the glyph. The key is therefore looked up before its value is read.
    if (line.find("page")) {
        auto page = integer(line, "page");
        if (!page) {
            return std::nullopt;
        }
        glyph.page = *page;
    }
    // Only position, size and page are bounded. Offsets and the advance may be negative, since a
    // glyph can start left of the pen or above the line.
    if (glyph.x < 0 || glyph.y < 0 || glyph.width < 0 || glyph.height < 0 || glyph.page < 0 ||
        glyph.page >= kMaxPages) {
        return std::nullopt;
    }
    return std::pair{char32_t(*id), glyph};
}

struct KerningLine {
    char32_t first = 0;
    char32_t second = 0;
    int amount = 0;
};

std::optional<KerningLine> kerningOf(const Line& line)
{
    auto first = integer(line, "first");
    auto second = integer(line, "second");
    auto amount = integer(line, "amount");
    if (!first || !second || !amount) {
        return std::nullopt;
    }
    return KerningLine{char32_t(*first), char32_t(*second), *amount};
}

} // namespace

// Goes line by line, letting splitLine cut each one and the tag choose its reader; the first bad
// line abandons the font. A repeated page, char or kerning pair overwrites the earlier one.
std::optional<BitmapFont> BitmapFont::parse(std::string_view text)
{
    BitmapFont font;
    bool haveCommon = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            // The last line may lack its newline. Then pos becomes size + 1 and the loop ends.
            end = text.size();
        }
        Line line = splitLine(text.substr(pos, end - pos));
        pos = end + 1;
        // This comes before the tag is looked at, so an unclosed quote refuses the font even on a
        // line whose tag is otherwise skipped.
        if (!line.wellFormed) {
            return std::nullopt;
        }
        if (line.tag == "common") {
            haveCommon = font.readCommon(integer(line, "lineHeight"), integer(line, "base"));
            if (!haveCommon) {
                return std::nullopt;
            }
        } else if (line.tag == "page") {
            auto page = pageOf(line);
            if (!page) {
                return std::nullopt;
            }
            // Pages may come in any order or with gaps: id 2 in an empty list makes three slots,
            // with 0 and 1 left as empty names that everyGlyphHasItsPage treats as missing.
            if (font.m_PageFiles.size() <= page->id) {
                font.m_PageFiles.resize(page->id + 1);
            }
            font.m_PageFiles[page->id] = std::move(page->file);
        } else if (line.tag == "char") {
            auto glyph = glyphOf(line);
            if (!glyph) {
                return std::nullopt;
            }
            font.m_Glyphs[glyph->first] = glyph->second;
        } else if (line.tag == "kerning") {
            auto kerning = kerningOf(line);
            if (!kerning) {
                return std::nullopt;
            }
            font.m_Kernings[{kerning->first, kerning->second}] = kerning->amount;
        }
    }
    // Pages are matched to glyphs only after the last line, because a char line may come before
    // the page line it refers to.
    if (!haveCommon || !font.everyGlyphHasItsPage()) {
        return std::nullopt;
    }
    return font;
}

bool BitmapFont::readCommon(std::optional<int> lineHeight, std::optional<int> base)
{
    if (!lineHeight || *lineHeight <= 0) {
        return false;
    }
    m_LineHeight = *lineHeight;
    // Without a base the line height stands in for it, so the base line falls at the bottom of the
    // line.
    m_Base = base.value_or(*lineHeight);
    return true;
}

bool BitmapFont::everyGlyphHasItsPage() const
{
    for (const auto& [id, glyph] : m_Glyphs) {
        // The size test must come first, as it guards the index. The cast is sound because glyphOf
        // has already refused negative pages.
        if (std::size_t(glyph.page) >= m_PageFiles.size() || m_PageFiles[std::size_t(glyph.page)].empty()) {
            return false;
        }
    }
    return true;
}

// The pointer leads into the font's own table, so a caller must keep the font alive while using
// it.
const BitmapGlyph* BitmapFont::glyph(char32_t id) const
{
    auto found = m_Glyphs.find(id);
    return found == m_Glyphs.end() ? nullptr : &found->second;
}

// Order matters: the amount for A then V is stored apart from V then A. A pair that is not listed
// needs no adjustment and gives 0.
int BitmapFont::kerning(char32_t first, char32_t second) const
{
    if (m_Kernings.empty()) {
        return 0;
    }
    auto found = m_Kernings.find({first, second});
    return found == m_Kernings.end() ? 0 : found->second;
}

Texture2D* BitmapFont::getPageTexture(int page) const
{
    // m_Pages is empty until loadPages runs, so every page gives null before that.
    return page >= 0 && std::size_t(page) < m_Pages.size() ? m_Pages[std::size_t(page)].get() : nullptr;
}

// Relies on parse having matched glyphs to page names. A failure can leave some pages loaded, so
// the font must then be dropped, as fontForFile does.
bool BitmapFont::loadPages(const std::string& folder)
{
    // Sized like m_PageFiles so that one page id indexes both lists; gaps stay null.
    m_Pages.assign(m_PageFiles.size(), {});
    for (std::size_t i = 0; i < m_PageFiles.size(); ++i) {
        if (m_PageFiles[i].empty()) {
            continue; // a gap in the ids; no glyph uses it (parse checked)
        }
        // The name comes from the file's contents, so it is checked before it is joined to the
        // folder.
        if (!isPlainRelativeName(m_PageFiles[i])) {
            return false;
        }
        Texture2D* texture = TextureCache::instance().addImage(folder + m_PageFiles[i]);
        if (!texture) {
            return false;
        }
        m_Pages[i] = texture;
    }
    for (const auto& [id, glyph] : m_Glyphs) {
        // Never null here: parse made sure that each glyph's page has a name, and the loop above
        // returned if a named page failed to load.
        const Texture2D* page = m_Pages[std::size_t(glyph.page)].get();
        // Compared in 64 bits: x + width may not fit an int.
        if (std::int64_t(glyph.x) + glyph.width > page->getPixelsWide() ||
            std::int64_t(glyph.y) + glyph.height > page->getPixelsHigh()) {
            return false;
        }
    }
    return true;
}

BitmapFontCache& BitmapFontCache::instance()
{
    static BitmapFontCache cache;
    return cache;
}

// Fonts are kept by full path, so two names that resolve to one file share a font. Failures are
// not stored, and a later call tries the file again.
std::shared_ptr<const BitmapFont> BitmapFontCache::fontForFile(const std::string& fntFile)
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        return nullptr;
    }
    auto found = m_Fonts.find(fullPath);
    if (found != m_Fonts.end()) {
        return found->second;
    }
    auto text = FileUtils::instance().getStringFromFile(fullPath);
    if (!text) {
        return nullptr;
    }
    auto font = BitmapFont::parse(*text);
    if (!font || !font->loadPages(folderOf(fullPath))) {
        return nullptr;
    }
    // The cache and its callers share ownership, so a font in use survives removeAllFonts.
    auto shared = std::make_shared<const BitmapFont>(std::move(*font));
    m_Fonts.emplace(fullPath, shared);
    return shared;
}

// The caller must ensure pos < text.size(), since the lead byte is read at once. Every path
// advances pos, so a loop up to the end of the text terminates.
char32_t nextUtf8(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The lead byte tells how many bytes follow. Continuation bytes, 0xC0, 0xC1 and anything above
    // 0xF4 cannot start a valid character and give -1.
    int extra = lead >= 0xC2 && lead <= 0xDF ? 1
        : lead >= 0xE0 && lead <= 0xEF       ? 2
        : lead >= 0xF0 && lead <= 0xF4       ? 3
                                             : -1;
    if (extra < 0 || pos + std::size_t(extra) >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For E2 82 AC the code goes 0x2, 0x82, 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(pos + std::size_t(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh on
            // the next call.
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, and F4 90 80 80 gives
    // 0x110000, above the limit; both are refused.
    if (code < kLeast[extra] || code > kMaxCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += std::size_t(extra) + 1;
    return code;
}

} // namespace zen
