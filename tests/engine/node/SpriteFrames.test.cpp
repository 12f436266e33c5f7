// Sprites made from image files and atlas frames, and the quads they emit.
#include "engine/node/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// The unnamed namespace keeps this type local to its source file, so another test source may
// define one of the same name.
struct RecordingRenderer : Renderer {
    std::vector<Quad> quads;
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
};

// Lower left, lower right, upper right, upper left of a quad, in world space.
std::array<Vec2, 4> worldCorners(const Quad& q)
{
    // A quad's own space starts at its lower left corner with y up, and its size is that of the
    // upright picture even when the sheet stores it turned.
    return {q.transform.apply({0, 0}), q.transform.apply({q.size.width, 0}),
            q.transform.apply({q.size.width, q.size.height}), q.transform.apply({0, q.size.height})};
}

// The tolerance absorbs float rounding, such as that from the sine and cosine of a turned node.
// The message gives the index of the wrong corner, counted from the lower left.
void expectNear(const std::array<Vec2, 4>& got, const std::array<Vec2, 4>& want)
{
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "corner " << i;
    }
}

class SpriteFramesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        content.writePng("sheet.png", 64, 32);
        // The entries give the name, the rectangle in the sheet, whether it is stored turned, the
        // offset of the picture's centre and the original size.
        content.writeAtlas("sheet.plist",
                           {// trimmed: 10 x 6 of 14 x 10, moved right 1 and down 1
                            {"plain.png", "{{2,4},{10,6}}", false, "{1,-1}", "{14,10}"},
                            // stored turned: a 6 x 10 block at (20, 0)
                            {"turned.png", "{{20,0},{10,6}}", true, "{0,0}", "{10,6}"}},
                           "sheet.png");
        // The frames go into a shared cache from which the tests fetch them by name. A fatal
        // failure here makes GoogleTest skip the test's body.
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    }
    ContentFixture content;
};

struct FrameQuadCase {
    const char* name;
    const char* frame;
    Vec2 position;
    float rotation;
    // Width and height are those of the upright picture: a turned frame of 10 x 6 covers 6 x 10
    // pixels of the sheet.
    Rect textureRect;
    bool rotated;
    std::array<Vec2, 4> world; // LL, LR, UR, UL
    std::array<Vec2, 4> texCorners; // the texture pixels at those corners
};
void PrintTo(const FrameQuadCase& row, std::ostream* out)
{
    *out << row.name;
}

class SpriteFrameQuads : public SpriteFramesTest, public ::testing::WithParamInterface<FrameQuadCase> { };

TEST_P(SpriteFrameQuads, EmitTheFramesRectAtItsPlace)
{
    const FrameQuadCase& c = GetParam();
    Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(c.position);
    sprite->setRotation(c.rotation);
    scene()->addChild(sprite);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    // Checked fatally, because the next line takes the first quad.
    ASSERT_EQ(renderer.quads.size(), 1u);
    const Quad& quad = renderer.quads[0];
    EXPECT_EQ(quad.texture, SpriteFrameCache::instance().getSpriteFrameByName(c.frame)->getTexture());
    EXPECT_EQ(quad.textureRect, c.textureRect);
    EXPECT_EQ(quad.textureRotated, c.rotated);
    expectNear(worldCorners(quad), c.world);
    // Texture corners are listed in the same order as the world corners, so together they show
    // which pixel lands on which corner, including the turn back to upright.
    expectNear(quadTextureCorners(quad.textureRect, quad.textureRotated), c.texCorners);
}

// The trimmed start follows from the margins and the offset: (14 - 10) / 2 + 1 = 3 and (10 - 6) /
// 2 - 1 = 1, so the picture begins at (93 + 3, 45 + 1) = (96, 46). Texture y runs down, so the
// lower corners have the larger y, 10 against 4. In the last row the lower left corner (-5, -3)
// goes to (-3, 5), which is (297, 305) around the centre (300, 300).
INSTANTIATE_TEST_SUITE_P(Frames, SpriteFrameQuads,
                         ::testing::Values(
                             // Content 14 x 10 centred on (100, 50): lower left (93, 45); the trimmed
                             // picture starts (3, 1) inside it.
                             FrameQuadCase{"Trimmed",
                                           "plain.png",
                                           {100, 50},
                                           0,
                                           {2, 4, 10, 6},
                                           false,
                                           {Vec2{96, 46}, Vec2{106, 46}, Vec2{106, 52}, Vec2{96, 52}},
                                           {Vec2{2, 10}, Vec2{12, 10}, Vec2{12, 4}, Vec2{2, 4}}},
                             FrameQuadCase{"Rotated",
                                           "turned.png",
                                           {200, 100},
                                           0,
                                           {20, 0, 10, 6},
                                           true,
                                           {Vec2{195, 97}, Vec2{205, 97}, Vec2{205, 103}, Vec2{195, 103}},
                                           {Vec2{20, 0}, Vec2{20, 10}, Vec2{26, 10}, Vec2{26, 0}}},
                             // Turned a quarter clockwise on screen: (x, y) from the centre goes to (y, -x).
                             FrameQuadCase{"RotatedNodeTurned",
                                           "turned.png",
                                           {300, 300},
                                           90,
                                           {20, 0, 10, 6},
                                           true,
                                           {Vec2{297, 305}, Vec2{297, 295}, Vec2{303, 295}, Vec2{303, 305}},
                                           {Vec2{20, 0}, Vec2{20, 10}, Vec2{26, 10}, Vec2{26, 0}}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SpriteFramesTest, ContentSizeIsTheOriginalSize)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    // Layout sees the size before trimming, 14 x 10, and not the 10 x 6 that are stored.
    EXPECT_EQ(sprite->getContentSize(), (Size{14, 10}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));

    // Switching frames takes the new frame's size and trimming.
    sprite->setSpriteFrame("turned.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 6}));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // An unknown name leaves the sprite with the frame it has.
    sprite->setSpriteFrame("no such frame");
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("turned.png"));
}

TEST_F(SpriteFramesTest, FlippingMirrorsTheTrimmedPictureInsideTheContent)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    sprite->setPosition(100, 50);
    // The mirror axis is the middle of the content, x = 100, so the trimming offset is mirrored
    // too: the picture's centre goes from 101 to 99.
    sprite->setFlippedX(true);
    scene()->addChild(sprite);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // Unflipped the picture covers x 96..106 of the content's 93..107; mirrored it
    // covers 94..104, its texture's left edge now on the right.
    Vec2 textureLeftEdge = renderer.quads[0].transform.apply({0, 0});
    // 10 is the width of the trimmed picture, the quad's own width, and not the content's 14.
    Vec2 textureRightEdge = renderer.quads[0].transform.apply({10, 0});
    EXPECT_FLOAT_EQ(textureLeftEdge.x, 104);
    EXPECT_FLOAT_EQ(textureRightEdge.x, 94);
}

TEST_F(SpriteFramesTest, MissingPicturesGiveNull)
{
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    // This file exists but cannot be decoded, another way to fail than the absent file above; both
    // must end in null.
    content.write("broken.png", "not a picture");
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
}

TEST_F(SpriteFramesTest, ImageFileSpriteShowsTheWholeImage)
{
    content.writePng("bg.png", 40, 20);
    Sprite* sprite = Sprite::create("bg.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
    EXPECT_EQ(sprite->getTextureRect(), (Rect{0, 0, 40, 20}));
    // A sprite made straight from an image file has no atlas frame, and its content size is simply
    // that of the image.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
}

} // namespace
} // namespace zen::test
