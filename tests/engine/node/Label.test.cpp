/*
 * Checks how a bitmap-font label measures its text and which quads it draws. The size table
 * changes the string of an existing label and compares its content size, while the drawing tests
 * put a label in the scene and read the recorded quads for position, colour and texture. The
 * expected numbers follow from the metrics of the test font, so a change to that font means
 * working them out again.
 */
#include "engine/node/Label.h"

#include "engine/render/Renderer.h"
#include "tests/engine/resources/TestFont.h"

#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// Quads arrive in draw order, so index 0 is the first visible glyph.
struct RecordingRenderer : Renderer {
    std::vector<Quad> quads;
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
};

class LabelTest : public FontTest { };

struct SizeCase {
    const char* name;
    std::string text;
    Size size;
};
void PrintTo(const SizeCase& row, std::ostream* out)
{
    *out << row.name;
}

class LabelSize : public LabelTest, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(LabelSize, FollowsTheGlyphMetrics)
{
    // The label starts with another text than most rows use, so the size must be worked out again
    // by setString(); the Empty row has to shrink from 11 x 16 to nothing.
    Label* label = Label::createWithBMFont("fonts/test.fnt", "A");
    ASSERT_NE(label, nullptr);
    label->setString(GetParam().text);
    EXPECT_EQ(label->getContentSize(), GetParam().size);
    EXPECT_EQ(label->getString(), GetParam().text);
}

// A line is 16 high, and the widest line sets the width: "A\nAB" gives max(11, 18) = 18 by 32. A
// trailing newline still adds a line, and a text whose characters are all skipped keeps one line's
// height, while an empty text has none. W advances 12 but is 20 wide, so its full width counts
// only at the end of a line.
INSTANTIATE_TEST_SUITE_P(Texts, LabelSize,
                         ::testing::Values(SizeCase{"Empty", "", {0, 0}}, SizeCase{"OneGlyph", "A", {11, 16}},
                                           SizeCase{"KernedPair", "AB", {18, 16}}, // 11 - 2 + 9
                                           SizeCase{"PairNotKerned", "BA", {20, 16}}, // 9 + 11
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
    // The label keeps its own full opacity, so the 128 expected in the quads can only come from
    // the parent.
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
    // With the anchor in the lower left corner, the quad positions below are plain offsets within
    // the 32-high text.
    label->setAnchorPoint({0, 0});
    scene()->addChild(label);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 2u);
    // The first line's top is at 32, so the glyph's bottom is at 32 - 2 - 12 = 18; the second line
    // starts at 16 and gives 16 - 2 - 12 = 2.
    EXPECT_EQ(renderer.quads[0].transform.apply({0, 0}), (Vec2{1, 18}));
    EXPECT_EQ(renderer.quads[1].transform.apply({0, 0}), (Vec2{1, 2}));
}

} // namespace
} // namespace zen::test
