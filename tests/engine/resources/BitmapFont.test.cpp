// Reading bitmap fonts: the malformed files refused, line endings, and one parsed
// font shared by every label that names it.
#include "engine/resources/BitmapFont.h"

#include "engine/node/Label.h"
#include "tests/engine/resources/TestFont.h"

#include <ostream>
#include <string>

namespace zen::test {
namespace {

// One row of the refusal table: name becomes the test's suffix, text the whole font file to write.
struct BadFont {
    const char* name;
    std::string text;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing row is shown by its
// name instead of its full font text.
void PrintTo(const BadFont& row, std::ostream* out)
{
    *out << row.name;
}

class LabelRefusesFont : public FontTest, public ::testing::WithParamInterface<BadFont> { };

TEST_P(LabelRefusesFont, GivingNull)
{
    // Written beside the page.png that FontTest puts in fonts/, so a row that leaves the page name
    // alone still has its image, and the refusal must come from the row's own edit.
    content.write("fonts/bad.fnt", GetParam().text);
    EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "AB"), nullptr);
}

// Each replaced() row changes the first match in kFont, and the snippet must still occur there:
// std::string::replace throws when find gives npos. GlyphOutsideItsPage moves 'W' to x=50, so it
// ends at 50 + 20 = 70 on a page 64 wide. GlyphOnAMissingPage points 'B' at page 1 while the font
// declares page 0 alone.
INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelRefusesFont,
    ::testing::Values(BadFont{"Empty", ""}, BadFont{"NotAFont", "\x89PNG\r\n\x1a\n binary"},
                      BadFont{"NoCommonLine", replaced(kFont, "common lineHeight=16", "commons lineHeight=16")},
                      BadFont{"ZeroLineHeight", replaced(kFont, "lineHeight=16", "lineHeight=0")},
                      BadFont{"LineHeightNotANumber", replaced(kFont, "lineHeight=16", "lineHeight=16px")},
                      BadFont{"CharWithoutAdvance", replaced(kFont, " xadvance=11", "")},
                      BadFont{"CharIdNotANumber", replaced(kFont, "id=65", "id=A")},
                      BadFont{"NegativeWidth", replaced(kFont, "width=10", "width=-10")},
                      BadFont{"HugeCoordinate", replaced(kFont, "x=20", "x=99999999999")},
                      BadFont{"UnclosedQuote", replaced(kFont, "file=\"page.png\"", "file=\"page.png")},
                      BadFont{"GlyphOnAMissingPage", replaced(kFont, "xadvance=9 page=0", "xadvance=9 page=1")},
                      BadFont{"GlyphOutsideItsPage", replaced(kFont, "x=20 y=0 width=20", "x=50 y=0 width=20")},
                      BadFont{"PageImageMissing", replaced(kFont, "page.png", "absent.png")},
                      BadFont{"PageImageOutsideTheFolder", replaced(kFont, "page.png", "../fonts/page.png")},
                      BadFont{"KerningWithoutAmount", replaced(kFont, " amount=-2", "")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FontTest, MissingFontGivesNull)
{
    EXPECT_EQ(Label::createWithBMFont("fonts/absent.fnt", "1"), nullptr);
}

TEST_F(FontTest, WindowsLineEndingsRead)
{
    // Puts a carriage return before each newline of kFont and changes nothing else, so the label
    // must measure as it would with the plain font.
    std::string crlf;
    for (char c : std::string(kFont)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    content.write("fonts/crlf.fnt", crlf);
    Label* label = Label::createWithBMFont("fonts/crlf.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // Width is A's advance 11, kerning -2 and B's advance 9, which gives 18; height is the line
    // height 16. A stray carriage return left on a number would spoil one of these.
    EXPECT_EQ(label->getContentSize(), (Size{18, 16}));
}

// Every score and clock label names the same few fonts: each is read once.
TEST_F(FontTest, LabelsOfOneFontShareOneParsedFont)
{
    BitmapFontCache& cache = BitmapFontCache::instance();
    // The cache is a singleton, so it is emptied first to make the count below cover these two
    // labels alone.
    cache.removeAllFonts();
    ASSERT_NE(Label::createWithBMFont("fonts/test.fnt", "A"), nullptr);
    ASSERT_NE(Label::createWithBMFont("fonts/test.fnt", "B"), nullptr);
    EXPECT_EQ(cache.getFontCount(), 1u);
    EXPECT_EQ(cache.fontForFile("fonts/test.fnt"), cache.fontForFile("fonts/test.fnt"));
}

} // namespace
} // namespace zen::test
