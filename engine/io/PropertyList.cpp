// XML property-list reader on TinyXML, and the atlas geometry strings.
//
// TinyXML parses and frees elements recursively, so a deeply nested file would
// exhaust the stack inside the library before we ever saw the tree. A first pass over
// the bytes therefore bounds the nesting and refuses odd markup on which that bound
// could disagree with TinyXML's reading; only then does TinyXML see the text.
// Depends on TinyXML (whitespace condensing is switched off while it parses, and
// restored) and FileUtils.
#include "engine/io/PropertyList.h"

#include "engine/base/FloatText.h"
#include "engine/base/Numbers.h"

#include "engine/io/FileUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zen {

// ---------------------------------------------------------------------------------
// Value accessors
// ---------------------------------------------------------------------------------

namespace {

const PlistValue& noValue()
{
    static const PlistValue none;
    return none;
}

} // namespace

const PlistValue* PlistValue::find(const std::string& key) const
{
    const Dict* dict = asDict();
    if (!dict)
        return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

const PlistValue* PlistValue::at(std::size_t index) const
{
    const Array* array = asArray();
    if (!array || index >= array->size())
        return nullptr;
    return &(*array)[index];
}

const PlistValue& PlistValue::get(const std::string& key) const
{
    const PlistValue* value = find(key);
    return value ? *value : noValue();
}

const PlistValue& PlistValue::get(std::size_t index) const
{
    const PlistValue* value = at(index);
    return value ? *value : noValue();
}

std::size_t PlistValue::size() const
{
    if (const Array* array = asArray())
        return array->size();
    if (const Dict* dict = asDict())
        return dict->size();
    return 0;
}

std::string PlistValue::asString(const std::string& defaultValue) const
{
    const std::string* text = std::get_if<std::string>(&m_Value);
    return text ? *text : defaultValue;
}

long long PlistValue::asInt(long long defaultValue) const
{
    if (const long long* number = std::get_if<long long>(&m_Value))
        return *number;
    if (const double* real = std::get_if<double>(&m_Value)) {
        // 2^63 is exact as a double; anything at or past it does not fit.
        constexpr double limit = 9223372036854775808.0;
        if (!std::isfinite(*real) || *real >= limit || *real < -limit)
            return defaultValue;
        return static_cast<long long>(*real);
    }
    return defaultValue;
}

double PlistValue::asReal(double defaultValue) const
{
    if (const double* real = std::get_if<double>(&m_Value))
        return *real;
    if (const long long* number = std::get_if<long long>(&m_Value))
        return static_cast<double>(*number);
    return defaultValue;
}

bool PlistValue::asBool(bool defaultValue) const
{
    if (const bool* flag = std::get_if<bool>(&m_Value))
        return *flag;
    if (const long long* number = std::get_if<long long>(&m_Value))
        return *number != 0;
    if (const double* real = std::get_if<double>(&m_Value))
        return *real != 0.0;
    return defaultValue;
}

// ---------------------------------------------------------------------------------
// First pass: nesting bound
// ---------------------------------------------------------------------------------

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// TinyXML takes any byte from 127 up as a letter.
bool startsElementName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

class NestingScan {
public:
    explicit NestingScan(std::string_view text)
        : m_Text(text)
    {
    }

    // True when every element opens at most kMaxPlistDepth deep and the markup is
    // of the plain kind on which this count and TinyXML's agree.
    bool run()
    {
        if (m_Text.find('\0') != std::string_view::npos || !wellFormedUtf8(m_Text))
            return false;
        while ((m_Pos = m_Text.find('<', m_Pos)) != std::string_view::npos) {
            if (!markup())
                return false;
        }
        return true;
    }

private:
    // TinyXML steps over a whole UTF-8 sequence on seeing its lead byte, without
    // looking at what follows: a lead byte before "</a>" would hide the end tag from
    // it, and one at the very end would take it past the terminating NUL.
    static bool wellFormedUtf8(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size();) {
            // Most of a file is ASCII: eight bytes without a high bit at a time.
            std::uint64_t eight = 0;
            while (text.size() - i >= sizeof eight) {
                std::memcpy(&eight, text.data() + i, sizeof eight);
                if (eight & 0x8080808080808080ull)
                    break;
                i += sizeof eight;
            }
            if (i == text.size())
                break;
            const auto lead = static_cast<unsigned char>(text[i]);
            std::size_t length = 1;
            if (lead >= 0xc2 && lead <= 0xdf)
                length = 2;
            else if (lead >= 0xe0 && lead <= 0xef)
                length = 3;
            else if (lead >= 0xf0 && lead <= 0xf4)
                length = 4;
            else if (lead >= 0x80)
                return false;
            if (text.size() - i < length)
                return false;
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                    return false;
            }
            i += length;
        }
        return true;
    }

    bool startsWith(std::string_view prefix) const { return m_Text.substr(m_Pos, prefix.size()) == prefix; }

    bool skipPast(std::string_view terminator, std::size_t from)
    {
        const std::size_t end = m_Text.find(terminator, from);
        if (end == std::string_view::npos)
            return false;
        m_Pos = end + terminator.size();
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
            m_Depth = std::max(0, m_Depth - 1);
            return plainTag();
        }
        if (m_Pos + 1 < m_Text.size() && startsElementName(static_cast<unsigned char>(m_Text[m_Pos + 1])))
            return startTag();
        return false;
    }

    // Declarations, end tags and "<!...>": TinyXML reads them up to the first '>'.
    bool plainTag()
    {
        const std::size_t end = m_Text.find('>', m_Pos + 1);
        if (end == std::string_view::npos ||
            m_Text.substr(m_Pos + 1, end - m_Pos - 1).find('<') != std::string_view::npos)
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
            if (!isQuote(body[i]))
                continue;
            const std::size_t close = body.find(body[i], i + 1);
            if (close == std::string_view::npos)
                return false;
            if (std::any_of(body.begin() + static_cast<std::ptrdiff_t>(i),
                            body.begin() + static_cast<std::ptrdiff_t>(close), isBlank))
                return false;
            i = close;
        }
        return true;
    }

    bool startTag()
    {
        for (std::size_t i = m_Pos + 1; i < m_Text.size(); ++i) {
            const char c = m_Text[i];
            if (c == '>') {
                m_Pos = i + 1;
                return ++m_Depth <= kMaxPlistDepth;
            }
            if (c == '/' && i + 1 < m_Text.size() && m_Text[i + 1] == '>') {
                m_Pos = i + 2;
                return true;
            }
            if (c == '<')
                return false;
            if (isQuote(c)) {
                if (!followsEquals(i))
                    return false;
                const std::size_t close = m_Text.find(c, i + 1);
                if (close == std::string_view::npos || m_Text.substr(i, close - i).find('<') != std::string_view::npos)
                    return false;
                i = close;
            }
        }
        return false;
    }

    // A quote opens an attribute value only right after '=' (blanks allowed between);
    // anywhere else TinyXML would not take it as one.
    bool followsEquals(std::size_t quote) const
    {
        std::size_t i = quote;
        while (i > m_Pos && isBlank(m_Text[i - 1]))
            --i;
        return i > m_Pos && m_Text[i - 1] == '=';
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
    int m_Depth = 0;
};

// ---------------------------------------------------------------------------------
// Second pass: TinyXML tree to values
// ---------------------------------------------------------------------------------

// Text of an element made only of text (and comments); nullopt if it holds elements
// or other markup.
std::optional<std::string> textOf(const TiXmlElement& element)
{
    std::string text;
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (child->Type() == TiXmlNode::TINYXML_TEXT)
            text += child->ValueStr();
        else if (child->Type() != TiXmlNode::TINYXML_COMMENT)
            return std::nullopt;
    }
    return text;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text)
{
    text = trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return parseWholeNumber<Number>(text);
}

// The element children of a container; nullopt when it holds stray text or markup.
std::optional<std::vector<const TiXmlElement*>> elementsOf(const TiXmlElement& element)
{
    std::vector<const TiXmlElement*> elements;
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* e = child->ToElement())
            elements.push_back(e);
        else if (child->Type() != TiXmlNode::TINYXML_COMMENT)
            return std::nullopt;
    }
    return elements;
}

std::optional<PlistValue> valueOf(const TiXmlElement& element, int depth);

std::optional<PlistValue> dictOf(const TiXmlElement& element, int depth)
{
    const auto children = elementsOf(element);
    if (!children || children->size() % 2 != 0)
        return std::nullopt;
    PlistValue::Dict dict;
    for (std::size_t i = 0; i < children->size(); i += 2) {
        const TiXmlElement& key = *(*children)[i];
        if (key.ValueStr() != "key")
            return std::nullopt;
        auto name = textOf(key);
        auto value = valueOf(*(*children)[i + 1], depth + 1);
        if (!name || !value)
            return std::nullopt;
        // A repeated key keeps its last value, as a later line overrides an earlier one.
        dict.insert_or_assign(std::move(*name), std::move(*value));
    }
    // Built in place: a moved-from temporary value trips the optimiser's
    // uninitialised-use check in the variant's destructor.
    return std::optional<PlistValue>(std::in_place, std::move(dict));
}

std::optional<PlistValue> arrayOf(const TiXmlElement& element, int depth)
{
    const auto children = elementsOf(element);
    if (!children)
        return std::nullopt;
    PlistValue::Array array;
    array.reserve(children->size());
    for (const TiXmlElement* child : *children) {
        auto value = valueOf(*child, depth + 1);
        if (!value)
            return std::nullopt;
        array.push_back(std::move(*value));
    }
    return std::optional<PlistValue>(std::in_place, std::move(array));
}

std::optional<PlistValue> valueOf(const TiXmlElement& element, int depth)
{
    if (depth > kMaxPlistDepth)
        return std::nullopt;
    const std::string& kind = element.ValueStr();
    if (kind == "dict")
        return dictOf(element, depth);
    if (kind == "array")
        return arrayOf(element, depth);
    if (kind == "true" || kind == "false") {
        if (element.FirstChild())
            return std::nullopt;
        return PlistValue(kind == "true");
    }
    const auto text = textOf(element);
    if (!text)
        return std::nullopt;
    if (kind == "string")
        return PlistValue(*text);
    if (kind == "integer") {
        if (auto number = wholeNumber<long long>(*text))
            return PlistValue(*number);
        return std::nullopt;
    }
    if (kind == "real") {
        if (auto number = wholeNumber<double>(*text))
            return PlistValue(*number);
        return std::nullopt;
    }
    return std::nullopt;
}

// TinyXML's whitespace setting is global; strings must keep their blanks verbatim.
class KeepWhiteSpace {
public:
    KeepWhiteSpace()
        : m_Was(TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_Was); }
    KeepWhiteSpace(const KeepWhiteSpace&) = delete;
    KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

private:
    bool m_Was;
};

} // namespace

std::optional<PlistValue> parsePropertyList(const char* data, std::size_t size)
{
    if (!data || size == 0)
        return std::nullopt;
    if (!NestingScan(std::string_view(data, size)).run())
        return std::nullopt;
    // TinyXML wants a terminating NUL; a few more are a margin for its look-ahead.
    std::string text(data, size);
    text.append(4, '\0');

    TiXmlDocument document;
    // Nothing asks where in the text a node was: without a tab size TinyXML does not
    // count rows and columns at every node.
    document.SetTabSize(0);
    {
        KeepWhiteSpace keep;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document.Error())
        return std::nullopt;

    // Exactly one root element, <plist>, holding exactly one dict or array.
    const TiXmlElement* root = nullptr;
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlElement* element = node->ToElement()) {
            if (root)
                return std::nullopt;
            root = element;
        } else if (node->Type() == TiXmlNode::TINYXML_TEXT) {
            return std::nullopt;
        }
    }
    if (!root || root->ValueStr() != "plist")
        return std::nullopt;
    const auto top = elementsOf(*root);
    if (!top || top->size() != 1)
        return std::nullopt;
    const TiXmlElement& container = *top->front();
    if (container.ValueStr() != "dict" && container.ValueStr() != "array")
        return std::nullopt;
    return valueOf(container, 2);
}

std::optional<PlistValue> propertyListFromFile(const std::string& name)
{
    const auto bytes = FileUtils::instance().getDataFromFile(name);
    if (!bytes)
        return std::nullopt;
    auto list = parsePropertyList(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!list)
        FileUtils::instance().reportContentProblem(name, "is damaged");
    return list;
}

std::optional<PlistValue> dictionaryFromFile(const std::string& name)
{
    auto list = propertyListFromFile(name);
    if (!list || !list->isDict())
        return std::nullopt;
    return list;
}

// ---------------------------------------------------------------------------------
// Geometry strings
// ---------------------------------------------------------------------------------

namespace {

class GeometryReader {
public:
    explicit GeometryReader(std::string_view text)
        : m_Text(text)
    {
    }

    bool expect(char c)
    {
        skipBlanks();
        if (m_Pos >= m_Text.size() || m_Text[m_Pos] != c)
            return false;
        ++m_Pos;
        return true;
    }

    std::optional<float> number()
    {
        skipBlanks();
        float value = 0.0f;
        const char* begin = m_Text.data() + m_Pos;
        auto [stop, error] = readFloat(begin, m_Text.data() + m_Text.size(), value);
        if (error != std::errc() || !std::isfinite(value))
            return std::nullopt;
        m_Pos += static_cast<std::size_t>(stop - begin);
        return value;
    }

    // "{a,b}"
    std::optional<Vec2> pair()
    {
        if (!expect('{'))
            return std::nullopt;
        const auto a = number();
        if (!a || !expect(','))
            return std::nullopt;
        const auto b = number();
        if (!b || !expect('}'))
            return std::nullopt;
        return Vec2(*a, *b);
    }

    bool atEnd()
    {
        skipBlanks();
        return m_Pos == m_Text.size();
    }

private:
    void skipBlanks()
    {
        while (m_Pos < m_Text.size() && isBlank(m_Text[m_Pos]))
            ++m_Pos;
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

} // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text)
{
    GeometryReader reader(text);
    const auto point = reader.pair();
    if (!point || !reader.atEnd())
        return std::nullopt;
    return point;
}

std::optional<Size> parsePlistSize(std::string_view text)
{
    const auto pair = parsePlistPoint(text);
    if (!pair)
        return std::nullopt;
    return Size(pair->x, pair->y);
}

std::optional<Rect> parsePlistRect(std::string_view text)
{
    GeometryReader reader(text);
    if (!reader.expect('{'))
        return std::nullopt;
    const auto origin = reader.pair();
    if (!origin || !reader.expect(','))
        return std::nullopt;
    const auto size = reader.pair();
    if (!size || !reader.expect('}') || !reader.atEnd())
        return std::nullopt;
    return Rect(origin->x, origin->y, size->x, size->y);
}

} // namespace zen
