/*
 * Feeds property list texts to the parser and checks both what it reads and what it refuses. Small
 * builders wrap a body in a full document or nest arrays to a wanted depth; the results are then
 * read through typed getters that fall back to a default when the value is of another kind or
 * absent. Long tables cover the conversions, the malformed texts and the geometry strings, one row
 * per test. The file tests go through the search paths of the shared FileUtils instance, which
 * their fixture saves and restores.
 */
#include "engine/io/PropertyList.h"

#include "engine/io/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zen {
namespace {

// Passes the string's own size, so a NUL inside the text reaches the parser instead of cutting the
// text short.
std::optional<PlistValue> parse(const std::string& text)
{
    return parsePropertyList(text.data(), text.size());
}

// Puts a body into a complete, well-formed document, so that a refusal is due to the body. Tests
// of the outer frame write their text out by hand.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
        body + "\n</plist>\n";
}

// Balanced arrays, one inside the other: 2 gives <array><array></array></array>, with the
// innermost one empty.
std::string nestedArrays(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<array>";
    for (int i = 0; i < count; ++i)
        text += "</array>";
    return text;
}

TEST(PropertyList, ReadsEveryKindOfValue)
{
    const auto list = parse(plist(R"(<dict>
  <key>frames</key>
  <dict>
    <key>apple.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{60,58}}</string>
      <key>rotated</key><true/>
      <key>trimmed</key><false/>
    </dict>
  </dict>
  <!-- a comment between entries -->
  <key>maxParticles</key><integer> -12 </integer>
  <key>big</key><integer>+9223372036854775807</integer>
  <key>life</key><real>1.5e-1</real>
  <key>startColor</key><array><real>1</real><real>0.5</real><integer>0</integer></array>
  <key>text</key><string>a &lt;b&gt; &amp; &quot;c&quot;  two  spaces
next line</string>
  <key>cdata</key><string><![CDATA[<not markup>]]></string>
  <key></key><string/>
  <key>none</key><array/>
  <key>empty</key><dict></dict>
</dict>)"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->isDict());

    // Each get() steps one level down, here to the dictionary stored under "apple.png".
    const PlistValue& apple = list->get("frames").get("apple.png");
    EXPECT_EQ(apple.get("frame").asString(), "{{2,4},{60,58}}");
    EXPECT_TRUE(apple.get("rotated").asBool());
    // Asked with a default of true, so the false can only come from the file.
    EXPECT_FALSE(apple.get("trimmed").asBool(true));
    // The blanks around the number in the text are ignored.
    EXPECT_EQ(list->get("maxParticles").asInt(), -12);
    // The largest long long, written with a plus sign; one more is refused, as a row of the
    // malformed table shows.
    EXPECT_EQ(list->get("big").asInt(), std::numeric_limits<long long>::max());
    EXPECT_DOUBLE_EQ(list->get("life").asReal(), 0.15);
    const PlistValue& color = list->get("startColor");
    ASSERT_EQ(color.size(), 3u);
    EXPECT_DOUBLE_EQ(color.get(1).asReal(), 0.5);
    // Written as an integer among reals, as such lists often are, and still readable as a real.
    EXPECT_DOUBLE_EQ(color.get(2).asReal(), 0.0);
    // Entities are decoded, while the double blanks and the line break stay as written.
    EXPECT_EQ(list->get("text").asString(), "a <b> & \"c\"  two  spaces\nnext line");
    EXPECT_EQ(list->get("cdata").asString(), "<not markup>");
    // An empty key is a key like others. find() shows that the entry exists, and the next check
    // that <string/> gives an empty text and not a missing value.
    ASSERT_TRUE(list->find(""));
    EXPECT_TRUE(list->get("").isString());
    EXPECT_TRUE(list->get("none").isArray());
    EXPECT_EQ(list->get("none").size(), 0u);
    EXPECT_TRUE(list->get("empty").isDict());
}

TEST(PropertyList, RootArrayAndRepeatedKey)
{
    const auto array = parse(plist("<array><string>1,2,1</string><string>3,4,2</string></array>"));
    ASSERT_TRUE(array);
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ(array->get(1).asString(), "3,4,2");

    // As in a file edited by hand: the later line wins.
    const auto dict = parse(plist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
    ASSERT_TRUE(dict);
    // The repeated key replaces the first entry instead of adding a second one.
    EXPECT_EQ(dict->size(), 1u);
    EXPECT_EQ(dict->get("a").asInt(), 2);
}

TEST(PropertyList, ReadsOnlyTheBytesGiven)
{
    const std::string text = plist("<dict><key>k</key><string>v</string></dict>") + "<trailing garbage";
    const size_t size = text.size() - std::string("<trailing garbage").size();

    // The buffer goes on with an opened tag after the given size. Reading on to the closing NUL
    // would meet it and fail, as the next call does when the size includes it.
    EXPECT_TRUE(parsePropertyList(text.data(), size));
    EXPECT_FALSE(parsePropertyList(text.data(), text.size()));
    EXPECT_FALSE(parsePropertyList(nullptr, 0));
}

TEST(PropertyList, LeavesTinyXmlWhiteSpaceSettingAsItWas)
{
    // Other readers of the game share TinyXML's global setting.
    TiXmlBase::SetCondenseWhiteSpace(true);
    const auto list = parse(plist("<dict><key>k</key><string> a\n\n b </string></dict>"));
    // The setting must be back to condensed, yet the text below has kept its blanks and line
    // breaks: the parser needs the other setting while it reads and has to restore the old one.
    EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get("k").asString(), " a\n\n b ");
}

TEST(PropertyList, NestingUpToTheLimitIsRead)
{
    // <plist> is the first level.
    const auto deepest = parse(plist(nestedArrays(kMaxPlistDepth - 1)));
    ASSERT_TRUE(deepest);
    const PlistValue* value = &*deepest;
    // The root array counts as one. The walk goes down while an array holds exactly one element
    // and stops at the innermost, which is empty.
    int depth = 1;
    while (value->size() == 1) {
        value = value->at(0);
        ++depth;
    }
    EXPECT_EQ(depth, kMaxPlistDepth - 1);
    // One array more, and together with <plist> the nesting passes the limit. Were the limit 4,
    // three arrays would be read and four refused.
    EXPECT_FALSE(parse(plist(nestedArrays(kMaxPlistDepth))));
}

// ---------------------------------------------------------------------------------
// Typed reads
// ---------------------------------------------------------------------------------

struct ConversionCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters and
    // digits.
    const char* name;
    PlistValue value;
    // No row holds a value that converts to -1, so -1 in this column or the next means that the
    // default was given.
    long long asInt; // with default -1
    double asReal; // with default -1
    // Only false proves that a value was converted; true may just as well be the default.
    bool asBool; // with default true
    std::string asString; // with default "-"
};

class PlistConversion : public ::testing::TestWithParam<ConversionCase> { };

TEST_P(PlistConversion, GivesTheValueOrTheDefault)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(-1), c.asInt);
    // NaN is not equal to itself, so a plain comparison would fail even for the right result.
    if (std::isnan(c.asReal))
        EXPECT_TRUE(std::isnan(c.value.asReal(-1)));
    else
        EXPECT_DOUBLE_EQ(c.value.asReal(-1), c.asReal);
    EXPECT_EQ(c.value.asBool(true), c.asBool);
    EXPECT_EQ(c.value.asString("-"), c.asString);
    // No row holds a dictionary, so a lookup by key finds nothing. The array row has a single
    // element, so index 1 is past its end there too.
    EXPECT_EQ(c.value.find("k"), nullptr);
    EXPECT_TRUE(c.value.get(1).isNone());
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reals lose their fraction toward zero, 2.9 to 2 and -2.9 to -2. 1e19 lies above the largest long
// long, about 9.22e18, so asInt gives the default while asReal still gives the number; NaN behaves
// alike. Kinds are not mixed: false is not read as 0, and the text "12" is not read as a number.
INSTANTIATE_TEST_SUITE_P(
    PropertyList, PlistConversion,
    ::testing::Values(ConversionCase{"Integer", PlistValue(7), 7, 7.0, true, "-"},
                      ConversionCase{"IntegerZero", PlistValue(0), 0, 0.0, false, "-"},
                      ConversionCase{"RealTruncates", PlistValue(2.9), 2, 2.9, true, "-"},
                      ConversionCase{"NegativeRealTruncatesTowardZero", PlistValue(-2.9), -2, -2.9, true, "-"},
                      ConversionCase{"RealTooLargeForInteger", PlistValue(1e19), -1, 1e19, true, "-"},
                      ConversionCase{"RealNotANumber", PlistValue(kNaN), -1, kNaN, true, "-"},
                      ConversionCase{"False", PlistValue(false), -1, -1.0, false, "-"},
                      ConversionCase{"NumericTextIsText", PlistValue("12"), -1, -1.0, true, "12"},
                      ConversionCase{"None", PlistValue(), -1, -1.0, true, "-"},
                      ConversionCase{"Array", PlistValue(PlistValue::Array{PlistValue(1)}), -1, -1.0, true, "-"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PropertyList, LookupsChainThroughMissingValues)
{
    const auto list = parse(plist("<dict><key>a</key><array><integer>5</integer></array></dict>"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get("a").get(0).asInt(), 5);
    EXPECT_EQ(list->get("a").get(1).asInt(9), 9);
    // A missing key gives an empty value that can be asked again, so a chain needs no check at
    // each step and ends in the caller's default.
    EXPECT_EQ(list->get("b").get("c").get(3).asString("d"), "d");
    // Positions belong to arrays and keys to dictionaries: the dictionary has no element 0, and
    // the array no entry named "0".
    EXPECT_EQ(list->at(0), nullptr);
    EXPECT_EQ(list->get("a").find("0"), nullptr);
}

// ---------------------------------------------------------------------------------
// Files refused
// ---------------------------------------------------------------------------------

struct MalformedCase {
    const char* name;
    // A std::string and not a plain pointer, since one row holds a NUL byte and others are built
    // at run time.
    std::string text;
};

class PlistMalformed : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(PlistMalformed, IsRefused)
{
    // For the very deep rows it also matters that the call returns at all: a parser going one call
    // deeper per element could run out of stack before it refused them.
    EXPECT_EQ(parse(GetParam().text), std::nullopt);
}

std::vector<MalformedCase> malformedCases()
{
    const std::string deep(100000, ' ');
    std::string openOnly, unknownDeep, commentTrick, declarationTrick, unknownTagTrick, leadByteTrick;
    // 100000 levels each, far more than a recursive reader can be expected to survive. The first
    // two leave their elements plainly open; the others hide the end tags, so counting tags in the
    // raw text would find them balanced.
    for (int i = 0; i < 100000; ++i) {
        openOnly += "<array>";
        unknownDeep += "<a>";
        // Each pair opens an element whose end tag TinyXML never sees as one.
        commentTrick += "<a><!-- </a> -->";
        // The end tag stands inside the quoted version value of a declaration.
        declarationTrick += "<a><?xml version=\"</a>\"?>";
        // Here it stands in the quoted attribute of a tag whose name starts with a digit, which is
        // no valid XML name.
        unknownTagTrick += "<a><1 x=\"></a>\">";
        // In UTF-8 the byte 0xf4 announces a character of four bytes. A reader that takes it at
        // its word swallows "</a" as the rest of that character and misses the end tag.
        leadByteTrick += "<a>\xf4</a>";
    }
    // Rows wrapped by plist() are faulty in their body, the others in the frame or the bytes
    // around it. 9223372036854775808 is the largest long long plus one. "TooDeep" is balanced and
    // fails on depth alone. In the UTF-8 rows a lead byte lacks what must follow: the text ends
    // after two bytes of a three-byte character, or "<" comes where a continuation byte is due; a
    // Latin-1 é is the single byte 0xe9, which is such a lead byte too.
    return {
        {"Empty", ""},
        {"OnlyBlanks", "  \n "},
        {"NotXml", "frames = {}"},
        {"UnclosedTag", "<plist><dict><key>a</key><string>b</string></dict>"},
        {"MismatchedEndTag", "<plist><dict></array></plist>"},
        {"RootIsNotPlist", "<dict><key>a</key><string>b</string></dict>"},
        {"PlistHoldsAString", plist("<string>a</string>")},
        {"PlistIsEmpty", plist("")},
        {"PlistHoldsTwoValues", plist("<dict/><dict/>")},
        {"PlistHoldsText", "<plist>text<dict/></plist>"},
        {"TwoRootElements", plist("<dict/>") + "<plist><dict/></plist>"},
        {"UnknownElement", plist("<dict><key>a</key><date>2024-01-01T00:00:00Z</date></dict>")},
        {"DataElement", plist("<dict><key>a</key><data>AAAA</data></dict>")},
        {"KeyWithoutValue", plist("<dict><key>a</key></dict>")},
        {"ValueWithoutKey", plist("<dict><string>a</string><string>b</string></dict>")},
        {"KeyOutsideDict", plist("<array><key>a</key></array>")},
        {"KeyHoldsAnElement", plist("<dict><key><string>a</string></key><true/></dict>")},
        {"TextInsideDict", plist("<dict>stray<key>a</key><true/></dict>")},
        {"TextInsideArray", plist("<array><true/>stray</array>")},
        {"ElementInsideString", plist("<array><string>a<b/>c</string></array>")},
        {"IntegerWithLetters", plist("<array><integer>12abc</integer></array>")},
        {"IntegerWithFraction", plist("<array><integer>1.5</integer></array>")},
        {"IntegerTooLarge", plist("<array><integer>9223372036854775808</integer></array>")},
        {"EmptyInteger", plist("<array><integer/></array>")},
        {"RealWithLetters", plist("<array><real>one</real></array>")},
        {"RealTwoSigns", plist("<array><real>+-1</real></array>")},
        {"TrueWithContent", plist("<array><true>yes</true></array>")},
        {"EmbeddedNul", plist("<array><string>a") + std::string(1, '\0') + "</string></array></plist>"},
        {"TooDeep", plist(nestedArrays(kMaxPlistDepth + 50))},
        {"VeryDeepOpenOnly", openOnly},
        {"VeryDeepUnknownElements", "<plist>" + unknownDeep},
        {"DeepBehindComments", "<plist>" + commentTrick},
        {"DeepBehindDeclarations", "<plist>" + declarationTrick},
        {"DeepBehindUnknownTags", "<plist>" + unknownTagTrick},
        {"DeepBehindLeadBytes", "<plist>" + leadByteTrick},
        {"Utf8CutAtTheEnd", plist("<array/>") + "\xe2\x82"},
        {"Utf8LeadByteBeforeMarkup", plist("<array><string>\xc3</string></array>")},
        {"Latin1Text", plist("<array><string>caf\xe9</string></array>")},
        {"UnterminatedComment", plist("<array/><!-- no end")},
        {"UnquotedAttributeQuote", "<plist a=b\"c\"><array/></plist>"},
        {"LessThanInAttribute", "<plist a=\"<\"><array/></plist>"},
    };
}

// The rows come from a function because some are built in a loop; ValuesIn takes the finished
// vector.
INSTANTIATE_TEST_SUITE_P(PropertyList, PlistMalformed, ::testing::ValuesIn(malformedCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------

class PlistFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldPaths = FileUtils::instance().getSearchPaths();
        // The folder is named before it exists; the test's own writes create it along with the
        // files.
        FileUtils::instance().setSearchPaths({m_Temp / "contenu ü"});
    }
    void TearDown() override { FileUtils::instance().setSearchPaths(m_OldPaths); }

    test::TempFolder m_Temp;

private:
    // The search paths found at the start, given back in TearDown because the instance outlives
    // the test.
    std::vector<std::string> m_OldPaths;
};

TEST_F(PlistFiles, ReadThroughTheSearchPaths)
{
    // The name asked for below includes the subfolder, and the folder searched has a non-ASCII
    // name.
    m_Temp.write("contenu ü/EXP/PEACH0.plist", plist("<dict><key>frames</key><dict/></dict>"));
    m_Temp.write("contenu ü/ClearAllList.plist", plist("<array><string>1,2,1</string></array>"));
    m_Temp.write("contenu ü/broken.plist", "<plist><dict>");

    const auto dict = dictionaryFromFile("EXP/PEACH0.plist");
    ASSERT_TRUE(dict);
    EXPECT_TRUE(dict->get("frames").isDict());
    EXPECT_EQ(dictionaryFromFile("ClearAllList.plist"), std::nullopt) << "the root is an array";
    // The same file is a sound list when any root is accepted; only the dictionary reader turns it
    // down.
    EXPECT_TRUE(propertyListFromFile("ClearAllList.plist"));
    // A damaged file and a missing one look alike to the caller: both give an empty optional.
    EXPECT_EQ(dictionaryFromFile("broken.plist"), std::nullopt);
    EXPECT_EQ(dictionaryFromFile("missing.plist"), std::nullopt);
}

// ---------------------------------------------------------------------------------
// Geometry strings
// ---------------------------------------------------------------------------------

struct GeometryCase {
    // No row fills both results: a text that reads as a rectangle is refused as a point, and the
    // other way round.
    const char* name;
    const char* text;
    std::optional<Rect> rect; // parsePlistRect
    std::optional<Vec2> point; // parsePlistPoint
};

class PlistGeometry : public ::testing::TestWithParam<GeometryCase> { };

TEST_P(PlistGeometry, ParsesOrRefuses)
{
    const GeometryCase& c = GetParam();
    // Both parsers get each text, so every row also checks that the wrong one refuses it.
    EXPECT_EQ(parsePlistRect(c.text), c.rect);
    EXPECT_EQ(parsePlistPoint(c.text), c.point);
}

// Blanks are allowed around braces, commas and numbers, and 2e1 reads as 20. The whole text must
// be used up, so "{1,2}x" is refused. So are nan and inf, though common number readers accept
// these words, and 1e50, which is a valid double but exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    PropertyList, PlistGeometry,
    ::testing::Values(GeometryCase{"Point", "{3,-4}", std::nullopt, Vec2(3, -4)},
                      GeometryCase{"PointWithBlanksAndReals", " { 1.5 ,\t2e1 } ", std::nullopt, Vec2(1.5f, 20)},
                      GeometryCase{"Rect", "{{2,4},{60,58}}", Rect(2, 4, 60, 58), std::nullopt},
                      GeometryCase{"RectWithBlanks", "{ {0, 0}, {1.25, 3} }", Rect(0, 0, 1.25f, 3), std::nullopt},
                      GeometryCase{"Empty", "", std::nullopt, std::nullopt},
                      GeometryCase{"OneNumber", "{1}", std::nullopt, std::nullopt},
                      GeometryCase{"ThreeNumbers", "{1,2,3}", std::nullopt, std::nullopt},
                      GeometryCase{"NoBraces", "1,2", std::nullopt, std::nullopt},
                      GeometryCase{"TrailingText", "{1,2}x", std::nullopt, std::nullopt},
                      GeometryCase{"RectMissingBrace", "{{1,2},{3,4}", std::nullopt, std::nullopt},
                      GeometryCase{"RectThreePairs", "{{1,2},{3,4},{5,6}}", std::nullopt, std::nullopt},
                      GeometryCase{"Words", "{a,b}", std::nullopt, std::nullopt},
                      GeometryCase{"NotANumber", "{nan,1}", std::nullopt, std::nullopt},
                      GeometryCase{"Infinite", "{1,inf}", std::nullopt, std::nullopt},
                      GeometryCase{"OutOfFloatRange", "{1e50,1}", std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PropertyList, SizeStringReadsAsWidthAndHeight)
{
    // The first number is the width and the second the height; a single number is refused, not
    // used for both.
    EXPECT_EQ(parsePlistSize("{128, 64}"), Size(128, 64));
    EXPECT_EQ(parsePlistSize("{128}"), std::nullopt);
}

} // namespace
} // namespace zen
