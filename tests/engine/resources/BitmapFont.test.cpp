#include "engine/node/Label.h"

#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// A font of four glyphs on a 64 x 64 page: 'A' and 'B' ordinary, 'W' wider than its
// advance, a space that only advances; A then B kerned by -2.
const char* const kFont = R"(info face="Test" size=16 bold=0 padding=0,0,0,0 spacing=1,1
common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="page.png"
chars count=4
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15
char id=87 x=20 y=0 width=20 height=12 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

struct RecordingRenderer : Renderer {
    std::vector<Quad> quads;
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
};

class LabelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        content.writePng("fonts/page.png", 64, 64);
        content.write("fonts/test.fnt", kFont);
    }
    ContentFixture content;
};

struct SizeCase {
    const char* name;
    std::string text;
    Size size;
};
void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }

class LabelSize : public LabelTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LabelSize, FollowsTheGlyphMetrics)
{
    Label* label = Label::createWithBMFont("fonts/test.fnt", "A");
    ASSERT_NE(label, nullptr);
    label->setString(GetParam().text);
    EXPECT_EQ(label->getContentSize(), GetParam().size);
    EXPECT_EQ(label->getString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelSize,
    ::testing::Values(SizeCase{"Empty", "", {0, 0}},
                      SizeCase{"OneGlyph", "A", {11, 16}},
                      SizeCase{"KernedPair", "AB", {18, 16}},     // 11 - 2 + 9
                      SizeCase{"PairNotKerned", "BA", {20, 16}},  // 9 + 11
                      SizeCase{"GlyphWiderThanItsAdvance", "W", {20, 16}},
                      SizeCase{"WideGlyphLast", "A W", {36, 16}}, // 11 + 5 + 20
                      SizeCase{"WideGlyphFirst", "WA", {23, 16}}, // 12 + 11
                      SizeCase{"TwoLines", "A\nAB", {18, 32}},
                      SizeCase{"TrailingNewline", "AB\n", {18, 32}},
                      SizeCase{"UnknownCharactersSkipped", "A?A", {22, 16}},
                      SizeCase{"UnknownUtf8Skipped", "\xC3\xA9", {0, 16}},
                      SizeCase{"BrokenUtf8Skipped", "A\xC3", {11, 16}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LabelTest, DrawsOneQuadPerVisibleGlyphWithItsColourAndOpacity)
{
    Label* label = Label::createWithBMFont("fonts/test.fnt", "A B");
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 100); // content 25 x 16, centred: lower left (87.5, 92)
    label->setColor({10, 20, 30});
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->addChild(label);
    scene()->addChild(parent);
    RecordingRenderer renderer;
    director().drawScene(renderer);

    ASSERT_EQ(renderer.quads.size(), 2u); // the space draws nothing
    const Quad& a = renderer.quads[0];
    const Quad& b = renderer.quads[1];
    EXPECT_EQ(a.textureRect, (Rect{0, 0, 10, 12}));
    EXPECT_EQ(b.textureRect, (Rect{10, 0, 8, 12}));
    // A: x offset 1; top 2 below the line's top, 12 tall.
    EXPECT_EQ(a.transform.apply({0, 0}), (Vec2{88.5f, 94}));
    // B: after A's advance and the space (no kerning across the space).
    EXPECT_EQ(b.transform.apply({0, 0}), (Vec2{103.5f, 94}));
    EXPECT_EQ(a.color, (Color4B{10, 20, 30, 128}));
    EXPECT_NE(a.texture, nullptr);
    EXPECT_EQ(a.texture, b.texture);
}

TEST_F(LabelTest, SecondLineSitsOneLineHeightLower)
{
    Label* label = Label::createWithBMFont("fonts/test.fnt", "A\nA");
    label->setAnchorPoint({0, 0});
    scene()->addChild(label);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[0].transform.apply({0, 0}), (Vec2{1, 18}));
    EXPECT_EQ(renderer.quads[1].transform.apply({0, 0}), (Vec2{1, 2}));
}

struct BadFont {
    const char* name;
    std::string text;
};
void PrintTo(const BadFont& row, std::ostream* out) { *out << row.name; }

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

class LabelRefusesFont : public LabelTest, public ::testing::WithParamInterface<BadFont> {};

TEST_P(LabelRefusesFont, GivingNull)
{
    content.write("fonts/bad.fnt", GetParam().text);
    EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "AB"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelRefusesFont,
    ::testing::Values(
        BadFont{"Empty", ""},
        BadFont{"NotAFont", "\x89PNG\r\n\x1a\n binary"},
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

TEST_F(LabelTest, MissingFontGivesNull)
{
    EXPECT_EQ(Label::createWithBMFont("fonts/absent.fnt", "1"), nullptr);
}

TEST_F(LabelTest, WindowsLineEndingsRead)
{
    std::string crlf;
    for (char c : std::string(kFont)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    content.write("fonts/crlf.fnt", crlf);
    Label* label = Label::createWithBMFont("fonts/crlf.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), (Size{18, 16}));
}

} // namespace
} // namespace zen::test
