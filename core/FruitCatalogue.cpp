// Reading the fruit catalogue: TinyXML document, one "Fruit" element per kind.
#include "core/FruitCatalogue.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kUtf8StepPadding = 3;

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

bool ParseFruitsConfig(const unsigned char* bytes, const std::size_t size, FruitList& catalogue)
{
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
