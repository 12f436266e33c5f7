// The fruit catalogue: reading rules on small inline catalogues, and the file around
// them.
#include "core/FruitCatalogue.h"

#include "core/CoreTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line per record: the fields in order, texts in brackets so that cuts show.
std::vector<std::string> Describe(const FruitList& catalogue)
{
    std::vector<std::string> lines;
    // The list walks in key order, not file order: the first row puts the bomb, 105, before the
    // pear, 3, and still expects the pear's line first.
    for (const auto& [key, fruit] : catalogue) {
        // The key and the fruit's own Num are both printed, so an entry filed under a different
        // number than it carries would show.
        lines.push_back(std::to_string(key) + ": [" + fruit.Pic + "] " + std::to_string(fruit.Size) + " " +
                        std::to_string(fruit.Score) + " " + std::to_string(fruit.Num) + " [" + fruit.LeftCut + "] [" +
                        fruit.RightCut + "] [" + fruit.JuicePlist + "]");
    }
    return lines;
}

// A complete element with every part the reader insists on. Size 30, Score 5 and juice.plist are
// fixed, and the halves take their names from the picture, so number and picture alone tell two
// fruits apart.
std::string Fruit(int num, const std::string& pic)
{
    return "<Fruit Pic=\"" + pic + "\" Num=\"" + std::to_string(num) +
        "\" Size=\"30\" Score=\"5\">"
        "<CutPic><LeftCut value=\"" +
        pic + "_l\"/><RightCut value=\"" + pic +
        "_r\"/>"
        "<JuicePlist value=\"juice.plist\"/></CutPic></Fruit>\n";
}

// What Describe prints for Fruit with the same arguments: Line(3, "pear") is "3: [pear] 30 5 3
// [pear_l] [pear_r] [juice.plist]". The fixed values are written out in both helpers and have to
// change together.
std::string Line(int num, const std::string& pic)
{
    return std::to_string(num) + ": [" + pic + "] 30 5 " + std::to_string(num) + " [" + pic + "_l] [" + pic +
        "_r] [juice.plist]";
}

struct CatalogueCase {
    const char* name;
    // GoogleTest finds this friend through the argument's type and prints the row's name in place
    // of a dump of its bytes.
    friend void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }
    std::string xml;
    bool result;
    // Expected in key order, and compared even when result is false, since a failed read may still
    // leave fruits behind.
    std::vector<std::string> fruits;
};

// One text that just fits, one a single character too long and one well over. Each has its own
// letter, so a text landing in the wrong field shows. They stand above the table because its rows
// are built from them when the program starts, in order of definition.
const std::string k31(31, 'a');
const std::string k32(32, 'b');
const std::string k40(40, 'c');

// Two kinds of failure appear here. A well-formed document with an incomplete fruit stops at that
// fruit and keeps the ones before it, so a bad fruit 2 leaves the apple and never reaches the
// pear. A document that is not well-formed gives nothing at all, even when whole fruits come
// before the break, as in TruncatedBeforeTheEndTag. A root without fruits is no failure: it reads
// as true with an empty list.
const CatalogueCase kCatalogueCases[] = {
    {"ThreeFruitsUnderAnyRoot",
     "<?xml version=\"1.0\"?>\n<Catalogue>\n" + Fruit(1, "apple") + Fruit(105, "bomb") + Fruit(3, "pear") +
         "</Catalogue>\n",
     true,
     {Line(1, "apple"), Line(3, "pear"), Line(105, "bomb")}},
    {"RepeatedNumKeepsTheFirst",
     "<Fruits>" + Fruit(2, "first") + Fruit(2, "second") + Fruit(3, "pear") + "</Fruits>",
     true,
     {Line(2, "first"), Line(3, "pear")}},
    {"MissingCutPicStopsWithWhatCameBefore",
     "<Fruits>" + Fruit(1, "apple") + "<Fruit Pic=\"plum\" Num=\"2\" Size=\"30\" Score=\"5\"/>" + Fruit(3, "pear") +
         "</Fruits>",
     false,
     {Line(1, "apple")}},
    {"MissingHalfStops",
     "<Fruits>" + Fruit(1, "apple") +
         "<Fruit Pic=\"plum\" Num=\"2\" Size=\"30\" Score=\"5\"><CutPic><LeftCut value=\"l\"/>"
         "<JuicePlist value=\"j\"/></CutPic></Fruit>" +
         Fruit(3, "pear") + "</Fruits>",
     false,
     {Line(1, "apple")}},
    {"MissingPicStops",
     "<Fruits>" + Fruit(1, "apple") +
         "<Fruit Num=\"2\" Size=\"30\" Score=\"5\"><CutPic><LeftCut value=\"l\"/><RightCut value=\"r\"/>"
         "<JuicePlist value=\"j\"/></CutPic></Fruit>" +
         Fruit(3, "pear") + "</Fruits>",
     false,
     {Line(1, "apple")}},
    {"NumbersReadLikeAtoi",
     "<Fruits><Fruit Pic=\"kiwi\" Num=\" 7\" Size=\"25abc\" Score=\"\"><CutPic><LeftCut value=\"l\"/>"
     "<RightCut value=\"r\"/><JuicePlist value=\"j\"/></CutPic></Fruit>"
     "<Fruit Pic=\"lime\" Num=\"8\" Size=\"-4\" Score=\"x9\"><CutPic><LeftCut value=\"l\"/>"
     "<RightCut value=\"r\"/><JuicePlist value=\"j\"/></CutPic></Fruit></Fruits>",
     true,
     {"7: [kiwi] 25 0 7 [l] [r] [j]", "8: [lime] -4 0 8 [l] [r] [j]"}},
    {"AbsentNumbersAndValuesReadAsZeroAndEmpty",
     "<Fruits><Fruit Pic=\"fig\"><CutPic><LeftCut/><RightCut value=\"r\"/><JuicePlist/></CutPic></Fruit>"
     "</Fruits>",
     true,
     {"0: [fig] 0 0 0 [] [r] []"}},
    {"TextsCutAt31Characters",
     "<Fruits><Fruit Pic=\"" + k31 + "\" Num=\"1\" Size=\"1\" Score=\"1\"><CutPic><LeftCut value=\"" + k32 +
         "\"/><RightCut value=\"" + k40 + "\"/><JuicePlist value=\"" + k40 + "\"/></CutPic></Fruit></Fruits>",
     true,
     {"1: [" + k31 + "] 1 1 1 [" + std::string(31, 'b') + "] [" + std::string(31, 'c') + "] [" + std::string(31, 'c') +
      "]"}},
    {"OtherElementsBetweenFruitsAreSkipped",
     "<Fruits><Note/>" + Fruit(1, "apple") + "<!-- spare -->\n<fruit Pic=\"lower\"/><Extra/>" + Fruit(2, "plum") +
         "</Fruits>",
     true,
     {Line(1, "apple"), Line(2, "plum")}},
    {"OnlyChildrenOfTheRootAreFruits", "<Fruits><Group>" + Fruit(1, "apple") + "</Group></Fruits>", true, {}},
    {"RootWithoutFruits", "<Fruits><Other/></Fruits>", true, {}},
    {"EmptyRoot", "<Fruits/>", true, {}},
    {"NoRootElement", "<?xml version=\"1.0\"?>\n<!-- nothing here -->\n", false, {}},
    {"EmptyText", "", false, {}},
    {"NotXml", "apple,1,30,5\npear,3,30,5\n", false, {}},
    {"TruncatedInAFruit", "<Fruits>" + Fruit(1, "apple") + "<Fruit Pic=\"plum\" Num=\"2\" Si", false, {}},
    {"TruncatedBeforeTheEndTag", "<Fruits>" + Fruit(1, "apple") + Fruit(2, "plum"), false, {}},
    {"MismatchedEndTag", "<Fruits>" + Fruit(1, "apple") + "</Fruit>", false, {}},
    // A lead byte as the last byte of a document read as UTF-8: the parser must stop
    // at the end of the text (the sanitizer build sees a read past it).
    {"Utf8LeadOfTwoAtTheEnd", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FruitsData>\xcc", false, {}},
    {"Utf8LeadOfThreeAtTheEnd", "<?xml version=\"1.0\" encoding=\"utf8\"?><FruitsData>\xe2", false, {}},
    {"Utf8LeadOfFourAtTheEnd", "<?xml version=\"1.0\"?><FruitsData>" + Fruit(1, "apple") + "\xf0", false, {}},
    {"Utf8LeadAfterAByteOrderMark", "\xef\xbb\xbf<FruitsData>\xcc", false, {}},
    {"Utf8LeadInAnAttributeAtTheEnd", "<?xml version=\"1.0\"?><FruitsData><Fruit Pic=\"\xf4", false, {}},
};

class CatalogueRules : public testing::TestWithParam<CatalogueCase> { };

TEST_P(CatalogueRules, ReadsWhatTheRulesAllow)
{
    const CatalogueCase& c = GetParam();
    FruitList catalogue;
    const bool result =
        ParseFruitsConfig(reinterpret_cast<const unsigned char*>(c.xml.data()), c.xml.size(), catalogue);
    // The result and the contents are checked apart, because a false result can go with a list
    // that is not empty.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Describe(catalogue), c.fruits);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FruitCatalogue, CatalogueRules, testing::ValuesIn(kCatalogueCases),
                         [](const auto& row) { return std::string(row.param.name); });

// For the tests outside the table. Each caller hands in a new, empty list, so what it finds
// afterwards comes from this one read.
bool Parse(const std::string& xml, FruitList& catalogue)
{
    return ParseFruitsConfig(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), catalogue);
}

// The numbers run from 1 to count without repeats, so no fruit is dropped as a duplicate and only
// the cap can shorten the list. The text in after goes inside the root, behind the last fruit.
std::string ManyFruits(int count, const std::string& after = "")
{
    std::string xml = "<Fruits>";
    for (int i = 1; i <= count; ++i)
        xml += Fruit(i, std::string("f").append(std::to_string(i)));
    return xml + after + "</Fruits>";
}

TEST(FruitCatalogue, TakesAtMost31Fruits)
{
    FruitList catalogue;
    // Going over the cap is not an error: the read still succeeds, and of the 40 fruits the first
    // 31 in the file stay.
    EXPECT_TRUE(Parse(ManyFruits(40), catalogue));
    ASSERT_EQ(catalogue.size(), 31u);
    EXPECT_EQ(catalogue.begin()->first, 1);
    EXPECT_EQ(catalogue.rbegin()->first, 31);
}

TEST(FruitCatalogue, AnIncompleteFruitAfterTheCapIsNeverReached)
{
    FruitList catalogue;
    // The 31 whole fruits fill the list. The one behind them has no Pic or CutPic and would turn
    // the result false if it were looked at, as MissingPicStops shows, so true means reading ended
    // before it.
    EXPECT_TRUE(Parse(ManyFruits(31, "<Fruit Num=\"99\"/>"), catalogue));
    EXPECT_EQ(catalogue.size(), 31u);
}

TEST(FruitCatalogue, LineEndsOfAnyKindReadTheSame)
{
    // The last value wraps onto a second line, where line ends show in the text.
    const std::string lf = "<Fruits>\n" + Fruit(1, "apple") + Fruit(2, "plum") +
        "<Fruit Pic=\"pear\" Num=\"3\" Size=\"30\" Score=\"5\">\n<CutPic>\n"
        "<LeftCut value=\"pear_l\"/>\n<RightCut value=\"pear_r\"/>\n"
        "<JuicePlist value=\"juice\n.plist\"/>\n</CutPic>\n</Fruit>\n</Fruits>\n";
    FruitList expected;
    ASSERT_TRUE(Parse(lf, expected));
    // The baseline is checked first, since two equally wrong lists would compare as equal below.
    // The size also comes before the lookup, because expected[3] would quietly add an empty fruit
    // if there were none.
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_STREQ(expected[3].JuicePlist, "juice\n.plist");

    for (const char* lineEnd : {"\r\n", "\r"}) {
        std::string text;
        // The source text has bare line feeds only, so swapping each one gives a document with a
        // single kind of line end throughout, the one inside the JuicePlist value included.
        for (char ch : lf)
            text += ch == '\n' ? std::string(lineEnd) : std::string(1, ch);
        FruitList catalogue;
        EXPECT_TRUE(Parse(text, catalogue)) << testing::PrintToString(lineEnd);
        // A carriage return left in the wrapped value would show here, as Describe prints the text
        // whole.
        EXPECT_EQ(Describe(catalogue), Describe(expected)) << testing::PrintToString(lineEnd);
    }
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `depth` elements nested inside the root, with one fruit at the bottom.
std::string Nested(int depth, const std::string& open = "<g>", const std::string& close = "</g>")
{
    // The fruit is a direct child of the root and stands before the nested elements, so it can be
    // read whatever their depth. The root is a level too: Nested(depth) goes depth + 1 deep, which
    // is why kMaxCatalogueDepth - 1 is the deepest that passes.
    return "<Fruits>" + Fruit(1, "apple") + Repeat(open, depth) + Repeat(close, depth) + "</Fruits>";
}

// Nesting is bounded before TinyXML, which recurses per level (a deep file used to
// overflow the stack) and slows with the square of the depth. Each hostile row hides
// its end tags where TinyXML does not read them as end tags.
struct NestingCase {
    const char* name;
    friend void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }
    std::string xml;
    // When true, both the depth check and the parse must refuse the text. When false, only the
    // depth check is judged.
    bool refused;
};

// The rows of 300 repeats pass the limit of 256 only if the hidden end tags are not counted as
// closing anything. A self-closing element takes a level of its own: the root, kMaxCatalogueDepth
// - 2 groups and the h element make exactly the limit. In UnterminatedCommentAfterDepth the 200
// open tags alone would pass, so the 100 behind the unclosed comment have to count as well.
const NestingCase kNestingCases[] = {
    {"FortyThousandOpenTags", Repeat("<a>", 40000), true},
    {"AtTheLimit", Nested(kMaxCatalogueDepth - 1), false},
    {"OneOverTheLimit", Nested(kMaxCatalogueDepth), true},
    {"SelfClosingAtTheLimit",
     "<Fruits>" + Repeat("<g>", kMaxCatalogueDepth - 2) + "<h/>" + Repeat("</g>", kMaxCatalogueDepth - 2) + "</Fruits>",
     false},
    {"SelfClosingOverTheLimitCounts",
     "<Fruits>" + Repeat("<g>", kMaxCatalogueDepth - 1) + "<h/>" + Repeat("</g>", kMaxCatalogueDepth - 1) + "</Fruits>",
     true},
    {"SiblingsAreNotNesting", "<Fruits>" + Repeat("<g></g><h/>", 5000) + "</Fruits>", false},
    {"EndTagsInComments", Repeat("<a><!-- </a> -->", 300), true},
    {"EndTagsInCdata", Repeat("<a><![CDATA[</a>]]>", 300), true},
    {"EndTagsInAttributeValues", Repeat("<a x=\"</a>\">", 300), true},
    {"EndTagsBehindUtf8LeadBytes", "<?xml version=\"1.0\"?>" + Repeat("<a>\xc2</a>", 300), true},
    {"EndTagsAfterUnquotedValues", Repeat("<a x=1/>", 300), true},
    {"UnterminatedCommentAfterDepth", Repeat("<a>", 200) + "<!--" + Repeat("<b>", 100), true},
    {"LegacyEncodingIsNotDepth",
     "<Fruits>" + Fruit(1, "pomme_\xe9t\xe9") + Fruit(2, "poire") + Repeat("<g>\xe9</g>", 100) + "</Fruits>", false},
};

class CatalogueNesting : public testing::TestWithParam<NestingCase> { };

TEST_P(CatalogueNesting, IsBoundedBeforeParsing)
{
    const NestingCase& c = GetParam();
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.xml.data());
    EXPECT_EQ(CatalogueNestsTooDeep(bytes, c.xml.size()), c.refused);
    FruitList catalogue;
    // The same text goes through the parser as well, to see that it applies the depth check itself
    // and does not leave it to its caller.
    const bool read = ParseFruitsConfig(bytes, c.xml.size(), catalogue);
    if (c.refused) {
        EXPECT_FALSE(read);
        // OneOverTheLimit has a whole apple ahead of the deep part, so an empty list shows that
        // the refusal comes before any fruit is taken.
        EXPECT_TRUE(catalogue.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(FruitCatalogue, CatalogueNesting, testing::ValuesIn(kNestingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FruitCatalogue, ACatalogueWithinTheDepthReadsAsBefore)
{
    FruitList catalogue;
    EXPECT_TRUE(Parse(Nested(kMaxCatalogueDepth - 1), catalogue));
    EXPECT_EQ(Describe(catalogue), std::vector<std::string>{Line(1, "apple")});
}

TEST(FruitCatalogue, ATooDeepFileIsToldOnceByName)
{
    // Comes first: it sets the temporary folder that the file is written to and the search path
    // that the load looks in.
    CoreTestEnv env;
    env.writeFile("FruitsData.xml", Repeat("<a>", 40000));
    std::vector<std::string> told;
    // The handler holds a reference to told and sits in a shared object that outlives this test,
    // so it is taken out again right after the load.
    zen::FileUtils::instance().setContentProblemHandler(
        [&told](const std::string& name, const std::string& problem) { told.push_back(name + " " + problem); });
    const bool read = GameGlobalMgr::instance()->LoadFruitsConfig();
    zen::FileUtils::instance().setContentProblemHandler(nullptr);
    EXPECT_FALSE(read);
    EXPECT_TRUE(GameGlobalMgr::instance()->GetFruitList().empty());
    // Comparing the whole list checks the number of reports along with the wording: a second
    // report would fail it. The 256 is spelled out here and has to follow kMaxCatalogueDepth.
    EXPECT_EQ(told, std::vector<std::string>{"FruitsData.xml is damaged: it nests elements more than 256 deep"});
}

// The catalogue file itself, through the search paths.
struct FileCase {
    const char* name;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
    // Tells a file that is not there from one that is there with no bytes, as both have empty
    // bytes.
    bool present;
    std::string bytes;
    bool result;
    // Only the number of fruits, as their contents are covered by the rows for the parser.
    std::size_t fruits;
};

const FileCase kFileCases[] = {
    {"Missing", false, "", false, 0},
    {"Empty", true, "", false, 0},
    {"Damaged", true, "<Fruits>" + Fruit(1, "apple") + "<Fru", false, 0},
    {"WindowsLineEnds", true, "<Fruits>\r\n" + Fruit(1, "apple") + "\r\n" + Fruit(2, "plum") + "</Fruits>\r\n", true,
     2},
};

class CatalogueFile : public testing::TestWithParam<FileCase> { };

TEST_P(CatalogueFile, FillsTheGlobalCatalogue)
{
    const FileCase& c = GetParam();
    // A new world for each row, so the Missing row cannot find the file of an earlier one.
    CoreTestEnv env;
    if (c.present)
        env.writeFile("FruitsData.xml", c.bytes);
    // What a previous load left must not survive a reload.
    GameGlobalMgr::instance()->GetFruitList()[42] = FruitData{};

    EXPECT_EQ(GameGlobalMgr::instance()->LoadFruitsConfig(), c.result);
    // No row has a fruit 42, so the old entry would show as one too many: 1 instead of 0 after a
    // failed load, 3 instead of 2 after a good one. A failed load has to clear the list too.
    EXPECT_EQ(GameGlobalMgr::instance()->GetFruitList().size(), c.fruits);
}

INSTANTIATE_TEST_SUITE_P(FruitCatalogue, CatalogueFile, testing::ValuesIn(kFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
