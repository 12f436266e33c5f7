// Reading the fruit catalogue: TinyXML document, one "Fruit" element per kind.
#include "core/FruitCatalogue.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kUtf8StepPadding = 3;

// ---------------------------------------------------------------------------------
// Nesting bound, taken before TinyXML sees the text: TinyXML parses elements
// recursively (a deep file overflows the stack) and in time quadratic in the depth.
//
// The scan follows TinyXML's reading of plain markup exactly. Where TinyXML's reading
// could differ from it (bytes that are not UTF-8, on which TinyXML may step over
// markup; quotes or '<' where TinyXML reads them otherwise; unquoted values; an
// unterminated comment), the scan stops trusting end tags: from there every '<'
// before a name counts as one level more, which no reading can exceed. A catalogue
// in a legacy encoding thus still reads unless it is absurdly large after its first
// such byte.
// ---------------------------------------------------------------------------------

bool IsBlank(const char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsQuote(const char c)
{
    return c == '"' || c == '\'';
}

// TinyXML takes any byte from 127 up as a letter.
bool StartsElementName(const unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is not one.
std::size_t Utf8Length(const std::string_view text, const std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else if (lead >= 0x80)
        return 0;
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
            return 0;
    }
    return length;
}

class NestingBound {
public:
    explicit NestingBound(const std::string_view text)
        : m_Text(text.substr(0, text.find('\0'))) // TinyXML stops at the first NUL
    {
    }

    // At least the deepest nesting TinyXML could reach in the text.
    int run()
    {
        while (m_Pos < m_Text.size()) {
            const std::size_t length = Utf8Length(m_Text, m_Pos);
            if (length == 0)
                return untrusted();
            if (m_Text[m_Pos] != '<') {
                m_Pos += length;
                continue;
            }
            if (!markup())
                return untrusted();
        }
        return m_Deepest;
    }

private:
    // Every possible start tag from here on is one level more.
    int untrusted()
    {
        long long depth = m_Depth;
        for (std::size_t i = m_Pos; i + 1 < m_Text.size(); ++i) {
            if (m_Text[i] == '<' && StartsElementName(static_cast<unsigned char>(m_Text[i + 1])))
                ++depth;
        }
        return static_cast<int>(std::min<long long>(std::max<long long>(depth, m_Deepest), kMaxCatalogueDepth + 1));
    }

    bool startsWith(const std::string_view prefix) const { return m_Text.substr(m_Pos, prefix.size()) == prefix; }

    // Skips to just past `terminator`, with nothing but UTF-8 on the way.
    bool skipPast(const std::string_view terminator, const std::size_t from)
    {
        const std::size_t end = m_Text.find(terminator, from);
        if (end == std::string_view::npos || !wellFormed(m_Pos, end))
            return false;
        m_Pos = end + terminator.size();
        return true;
    }

    bool wellFormed(std::size_t from, const std::size_t to) const
    {
        while (from < to) {
            const std::size_t length = Utf8Length(m_Text, from);
            if (length == 0)
                return false;
            from += length;
        }
        return true;
    }

    bool markup()
    {
        if (startsWith("<!--"))
            return skipPast("-->", m_Pos + 4);
        if (startsWith("<![CDATA["))
            return skipPast("]]>", m_Pos + 9);
        if (startsWith("<?"))
            return instruction();
        if (startsWith("<!"))
            return plainTag();
        if (startsWith("</")) {
            if (!plainTag())
                return false;
            m_Depth = std::max(0, m_Depth - 1);
            return true;
        }
        if (m_Pos + 1 < m_Text.size() && StartsElementName(static_cast<unsigned char>(m_Text[m_Pos + 1])))
            return startTag();
        return false;
    }

    // Declarations, end tags and "<!...>": TinyXML reads them up to the first '>'.
    bool plainTag()
    {
        const std::size_t end = m_Text.find('>', m_Pos + 1);
        if (end == std::string_view::npos || m_Text.substr(m_Pos + 1, end - m_Pos - 1).find('<') != std::string_view::npos ||
            !wellFormed(m_Pos, end))
            return false;
        m_Pos = end + 1;
        return true;
    }

    // "<?xml ...?>": TinyXML honours quotes in some attributes of a declaration and not
    // in other words, so a quoted part holding blanks or a '>' could end it elsewhere.
    bool instruction()
    {
        const std::size_t start = m_Pos;
        if (!plainTag())
            return false;
        const std::string_view body = m_Text.substr(start, m_Pos - start);
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (!IsQuote(body[i]))
                continue;
            const std::size_t close = body.find(body[i], i + 1);
            if (close == std::string_view::npos ||
                std::any_of(body.begin() + static_cast<std::ptrdiff_t>(i),
                            body.begin() + static_cast<std::ptrdiff_t>(close), IsBlank))
                return false;
            i = close;
        }
        return true;
    }

    // A start tag whose attribute values are all quoted; anything else (an unquoted
    // value could hold the '/' of a seeming "/>") is left to the untrusted count.
    bool startTag()
    {
        for (std::size_t i = m_Pos + 1; i < m_Text.size(); ++i) {
            const char c = m_Text[i];
            const std::size_t length = Utf8Length(m_Text, i);
            if (length == 0 || c == '<')
                return false;
            if (length > 1) {
                i += length - 1;
                continue;
            }
            if (c == '>') {
                m_Pos = i + 1;
                m_Deepest = std::max(m_Deepest, ++m_Depth);
                return true;
            }
            if (c == '/' && i + 1 < m_Text.size() && m_Text[i + 1] == '>') {
                m_Pos = i + 2;
                m_Deepest = std::max(m_Deepest, m_Depth + 1);
                return true;
            }
            if (c == '=' && !quoteFollows(i))
                return false;
            if (IsQuote(c)) {
                if (!followsEquals(i))
                    return false;
                const std::size_t close = m_Text.find(c, i + 1);
                if (close == std::string_view::npos || m_Text.substr(i, close - i).find('<') != std::string_view::npos ||
                    !wellFormed(i, close))
                    return false;
                i = close;
            }
        }
        return false;
    }

    bool quoteFollows(std::size_t equals) const
    {
        std::size_t i = equals + 1;
        while (i < m_Text.size() && IsBlank(m_Text[i]))
            ++i;
        return i < m_Text.size() && IsQuote(m_Text[i]);
    }

    // A quote opens an attribute value only right after '=' (blanks allowed between).
    bool followsEquals(const std::size_t quote) const
    {
        std::size_t i = quote;
        while (i > m_Pos && IsBlank(m_Text[i - 1]))
            --i;
        return i > m_Pos && m_Text[i - 1] == '=';
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
    int m_Depth = 0;
    int m_Deepest = 0;
};

// TinyXML's own file loader folds line ends, its Parse does not: CR LF and a lone CR
// both become LF so that Windows-edited files read the same.
std::string WithUnixLineEnds(const unsigned char* bytes, const std::size_t size)
{
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < size && bytes[i + 1] == '\n')
                ++i;
        } else {
            text.push_back(static_cast<char>(bytes[i]));
        }
    }
    return text;
}

// An absent attribute reads as empty text, so a hand-edited fruit missing a number
// or a value gets 0 or "" rather than crashing the launch.
const char* AttributeText(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? text : "";
}

int ReadNumber(const TiXmlElement& element, const char* name)
{
    return std::atoi(AttributeText(element, name));
}

// Cuts at 31 characters; the record was zero-filled, so the text stays terminated.
void CopyText(char (&field)[32], const char* text)
{
    std::strncpy(field, text, sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

bool CopyCutValue(const TiXmlElement& cutPic, const char* name, char (&field)[32])
{
    const TiXmlElement* element = cutPic.FirstChildElement(name);
    if (!element)
        return false;
    CopyText(field, AttributeText(*element, "value"));
    return true;
}

// False when the fruit is incomplete: no "Pic", or a missing part of "CutPic".
bool ReadFruit(const TiXmlElement& fruit, FruitData& record)
{
    const char* pic = fruit.Attribute("Pic");
    if (!pic)
        return false;
    record.Num = ReadNumber(fruit, "Num");
    CopyText(record.Pic, pic);
    record.Size = ReadNumber(fruit, "Size");
    record.Score = ReadNumber(fruit, "Score");

    const TiXmlElement* cutPic = fruit.FirstChildElement("CutPic");
    return cutPic && CopyCutValue(*cutPic, "LeftCut", record.LeftCut) &&
        CopyCutValue(*cutPic, "RightCut", record.RightCut) && CopyCutValue(*cutPic, "JuicePlist", record.JuicePlist);
}

} // namespace

bool CatalogueNestsTooDeep(const unsigned char* bytes, const std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    return NestingBound(text).run() > kMaxCatalogueDepth;
}

bool ParseFruitsConfig(const unsigned char* bytes, const std::size_t size, FruitList& catalogue)
{
    if (CatalogueNestsTooDeep(bytes, size))
        return false;
    std::string text = WithUnixLineEnds(bytes, size);
    // A document read as UTF-8 (a byte-order mark, or a declaration naming UTF-8 or no
    // encoding) makes TinyXML step over a whole sequence on its lead byte without
    // looking at what follows, so a lead byte just before the end takes it past the
    // terminating NUL. A sequence is at most four bytes: three more NULs keep every
    // such step inside the text. Padding rather than refusing malformed UTF-8 keeps
    // catalogues in a legacy encoding reading as they always did.
    text.append(kUtf8StepPadding, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // A damaged document keeps the nodes read before the damage; none of it is
    // trusted, the catalogue stays as it was.
    if (document.Error())
        return false;

    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return false;

    int taken = 0;
    for (const TiXmlElement* fruit = root->FirstChildElement("Fruit"); fruit;
         fruit = fruit->NextSiblingElement("Fruit")) {
        if (taken == kMaxFruitKinds)
            return true;
        FruitData record;
        if (!ReadFruit(*fruit, record))
            return false; // taken is below the cap here, so the reading is incomplete
        catalogue.emplace(record.Num, record); // a repeated Num keeps the first fruit
        ++taken;
    }
    return true;
}
