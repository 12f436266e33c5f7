// The desktop renderer, by sample: a known scene drawn off screen (the screenshot path:
// the same code as the window, on SDL's software renderer) must show each sprite's
// colours where the tree puts them, at the design size and stretched. On failure the
// picture is saved for a look.
#include "desktop/Screenshot.h"
#include "engine/render/sdl/SdlRenderer.h"

#include "desktop/DesktopTestSupport.h"
#include "engine/io/FileUtils.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>

namespace {

using desktop::Picture;
using namespace desktop::test;

constexpr std::uint32_t kBlue = 0x0000ffff;
constexpr std::uint32_t kRed = 0xff0000ff;
constexpr std::uint32_t kWhite = 0xffffffff;
constexpr std::uint32_t kCyan = 0x00ffffff;
constexpr std::uint32_t kOrange = 0xff8000ff;
constexpr std::uint32_t kGreen = 0x00c000ff;
constexpr std::uint32_t kMagenta = 0xff00ffff;
constexpr std::uint32_t kBlack = 0x000000ff;

// A 40 x 20 image with a colour per quarter: top left cyan, top right orange, bottom
// left white, bottom right green. Rows from the top.
std::uint32_t Quarter(int x, int y, int width, int height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    return bottom ? (right ? kGreen : kWhite) : (right ? kOrange : kCyan);
}

struct Sample {
    const char* what;
    float x, y; // design point
    std::uint32_t expected; // RGBA
};

class RendererPicture : public zen::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene()->addChild(zen::LayerColor::create({0, 0, 255, 255}), -1);

        add(MakeSolidTexture("red", 40, 40, kRed), {100, 100});

        // Turned a quarter clockwise: the top left quarter goes to the top right.
        zen::Sprite* turned =
            add(MakeTexture("quarters", 40, 20, [](int x, int y) { return Quarter(x, y, 40, 20); }), {400, 240});
        turned->setRotation(90);

        add(MakeSolidTexture("white", 10, 10, kWhite), {700, 100})->setScale(3);
        add(MakeSolidTexture("tinted", 20, 20, kWhite), {300, 100})->setColor({255, 0, 255});
        add(MakeSolidTexture("faded", 30, 30, kRed), {500, 100})->setOpacity(128);

        // An atlas frame stored turned clockwise: the 40 x 20 quarters image as a 20 x 40
        // block at (10, 5) of a larger texture. Stored pixel (sx, sy) holds the image's
        // column sy and row 19 - sx.
        zen::Texture2D* atlas = MakeTexture("atlas", 40, 50, [](int x, int y) {
            const int sx = x - 10;
            const int sy = y - 5;
            if (sx < 0 || sx >= 20 || sy < 0 || sy >= 40)
                return kBlack;
            return Quarter(sy, 19 - sx, 40, 20);
        });
        zen::Sprite* frame = zen::Sprite::create();
        frame->setTexture(atlas, zen::Rect(10, 5, 40, 20), true);
        frame->setPosition(200, 400);
        scene()->addChild(frame);

        add(MakeTexture("flipped", 40, 20, [](int x, int y) { return Quarter(x, y, 40, 20); }), {600, 400})
            ->setFlippedX(true);

        // An additive quad (as flames draw): added to the blue below, not blended over it.
        struct AdditiveSquare : zen::Node {
            zen::Texture2D* texture = nullptr;
            void draw(zen::Renderer& renderer, const zen::AffineTransform& world, std::uint8_t) override
            {
                zen::Quad quad;
                quad.texture = texture;
                quad.textureRect = {0, 0, 20, 20};
                quad.size = {20, 20};
                quad.transform = world;
                quad.color = {255, 255, 255, 128};
                quad.additive = true;
                renderer.drawQuad(quad);
            }
        };
        auto* additive = zen::create<AdditiveSquare>();
        additive->texture = MakeSolidTexture("additive", 20, 20, kRed);
        additive->setPosition(640, 230);
        scene()->addChild(additive);

        // Through a parent's transform: half size, moved.
        zen::Node* parent = zen::Node::create();
        parent->setPosition(100, 400);
        parent->setScale(0.5f);
        scene()->addChild(parent);
        zen::Sprite* child = MakeSprite(MakeSolidTexture("child", 40, 40, kRed));
        child->setPosition(40, 0);
        parent->addChild(child);
    }

    zen::Sprite* add(zen::Texture2D* texture, zen::Vec2 at)
    {
        zen::Sprite* sprite = MakeSprite(texture);
        sprite->setPosition(at);
        scene()->addChild(sprite);
        return sprite;
    }
};

const Sample kSamples[] = {
    {"background", 30, 30, kBlue},
    {"red sprite", 100, 100, kRed},
    {"beside the red sprite", 100, 125, kBlue},
    {"turned: top left quarter now top right", 405, 255, kCyan},
    {"turned: top right quarter now bottom right", 405, 225, kOrange},
    {"turned: bottom left quarter now top left", 395, 255, kWhite},
    {"turned: bottom right quarter now bottom left", 395, 225, kGreen},
    {"turned: no longer wide", 425, 240, kBlue},
    {"scaled three times", 712, 100, kWhite},
    {"beyond the scaled sprite", 719, 100, kBlue},
    {"tinted", 300, 100, kMagenta},
    {"half opacity over blue", 500, 100, 0x80007fff},
    {"atlas frame, top left", 190, 405, kCyan},
    {"atlas frame, top right", 210, 405, kOrange},
    {"atlas frame, bottom left", 190, 395, kWhite},
    {"atlas frame, bottom right", 210, 395, kGreen},
    {"flipped: top right quarter on the left", 590, 405, kOrange},
    {"flipped: top left quarter on the right", 610, 405, kCyan},
    {"child through its parent", 120, 400, kRed},
    {"beside the child", 133, 400, kBlue},
    {"additive red over blue", 650, 240, 0x8000ffff},
};

bool Near(std::uint32_t actual, std::uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xff);
        const int e = int((expected >> shift) & 0xff);
        if (a - e > 3 || e - a > 3)
            return false;
    }
    return true;
}

std::string Hex(std::uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", colour);
    return text;
}

void CheckSamples(const Picture& picture)
{
    bool allGood = true;
    for (const Sample& sample : kSamples) {
        const int column = int(sample.x * picture.width / 800.0f);
        const int row = int((480.0f - sample.y) * picture.height / 480.0f);
        const std::uint32_t actual = picture.at(column, row);
        EXPECT_PRED2(Near, actual, sample.expected) << sample.what << " at design (" << sample.x << ", " << sample.y
                                                    << "): " << Hex(actual) << " instead of " << Hex(sample.expected);
        allGood = allGood && Near(actual, sample.expected);
    }
    if (!allGood) {
        const std::string path = ::testing::TempDir() + "zestora-picture-" + std::to_string(picture.width) + "x" +
            std::to_string(picture.height) + ".png";
        (void)desktop::WritePng(path, picture);
        ADD_FAILURE() << "the picture drawn is saved as " << path;
    }
}

class RendererSizes : public RendererPicture, public ::testing::WithParamInterface<std::pair<int, int>> { };

TEST_P(RendererSizes, DrawsEverySpriteWhereTheTreeSays)
{
    const auto picture = desktop::RenderScenePicture("sdl", GetParam().first, GetParam().second);
    ASSERT_TRUE(picture) << desktop::MessageOf(picture);
    CheckSamples(*picture);
}

#ifdef ZESTORA_HAVE_GLES2
// The phone's renderer, on an EGL pbuffer, must show the same samples.
TEST_P(RendererSizes, Gles2DrawsEverySpriteWhereTheTreeSays)
{
    const auto picture = desktop::RenderScenePicture("gles2", GetParam().first, GetParam().second);
    if (!picture && desktop::MessageOf(picture).find("EGL") != std::string::npos)
        GTEST_SKIP() << "no EGL display to draw on (" << desktop::MessageOf(picture) << ")";
    ASSERT_TRUE(picture) << desktop::MessageOf(picture);
    CheckSamples(*picture);
}
#endif

// The design size, twice it, and a window stretched unevenly (exact fit).
INSTANTIATE_TEST_SUITE_P(Outputs, RendererSizes,
                         ::testing::Values(std::pair{800, 480}, std::pair{1600, 960}, std::pair{1000, 600},
                                           std::pair{1280, 480}),
                         [](const auto& row) {
                             return std::to_string(row.param.first) + "x" + std::to_string(row.param.second);
                         });

TEST(SdlRendererMapping, PutsTheDesignAreaOverTheWholeOutput)
{
    zen::Quad quad;
    quad.size = {800, 480};
    const auto corners = zen::MapQuad(quad, {800, 480}, {1600, 720}, {});
    // Local (0,0) is the bottom left of the design area: the output's bottom row.
    EXPECT_EQ(corners.position[0].x, 0.0f);
    EXPECT_EQ(corners.position[0].y, 720.0f);
    EXPECT_EQ(corners.position[3].x, 1600.0f);
    EXPECT_EQ(corners.position[3].y, 0.0f);
}

class RendererFiles : public zen::test::EngineTest { };

TEST_F(RendererFiles, TexturesWithoutPixelsAreReadFromTheirFileOrLeftOut)
{
    // A headless loader keeps only sizes; the window then reads the image itself.
    const TexturesFromFiles textures(*scene());
    ASSERT_TRUE(textures.written());

    const auto rendered = desktop::RenderScenePicture("sdl", 800, 480);
    textures.restorePaths();
    ASSERT_TRUE(rendered) << desktop::MessageOf(rendered);
    const Picture& picture = *rendered;
    EXPECT_PRED2(Near, picture.at(100, 380), kRed);
    EXPECT_PRED2(Near, picture.at(200, 380), kBlack); // nothing drawn: the cleared picture
}

} // namespace

namespace {

// A texture remembers the handle it was last drawn with; that shortcut must never
// outlive the renderer that made it, nor the pixels it was made from.
TEST_F(RendererFiles, ATextureIsDrawnAfreshOnANewRendererAndWithNewPixels)
{
    zen::Texture2D* texture = MakeSolidTexture("changing", 20, 20, kRed);
    zen::Sprite* sprite = MakeSprite(texture);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    const auto colourAtSprite = [] {
        const auto picture = desktop::RenderScenePicture("sdl", 800, 480);
        EXPECT_TRUE(picture) << desktop::MessageOf(picture);
        return picture ? picture->at(100, 380) : 0u;
    };

    EXPECT_PRED2(Near, colourAtSprite(), kRed);
    // Each picture is drawn on a renderer of its own, made where the last one was.
    EXPECT_PRED2(Near, colourAtSprite(), kRed);
    texture->setPixels(MakeSolidTexture("green", 20, 20, kGreen)->getPixels());
    EXPECT_PRED2(Near, colourAtSprite(), kGreen);
}

} // namespace
