/*
 * Loads small atlases through the shared sprite frame cache and checks the frames that come out:
 * their fields, the texture they are cut from, what removal drops and which files are refused.
 * Each test writes its images and property lists into a temporary folder, then asks the cache for
 * them by a path relative to that folder. The cache is a singleton, so the content fixture empties
 * it before and after each test, and counts and lookups rely on that. A table of malformed atlases
 * runs through one parameterized test, and the last test follows a rotated frame down to single
 * pixels.
 */
#include "engine/resources/SpriteFrameCache.h"

#include "engine/resources/TextureCache.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

class SpriteFrameCacheTest : public EngineTest {
protected:
    SpriteFrameCache& frames() { return SpriteFrameCache::instance(); }
    // Being a member, this is built after the EngineTest base and destroyed before it, so the
    // caches are purged while the base still exists.
    ContentFixture content;
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFieldOfAFrame)
{
    content.writePng("atlas/sheet.png", 64, 32);
    // The knife's rect gives its upright size, 10 x 6. Being rotated, it covers a block 6 wide and
    // 10 high from (20, 0), which fits the 64 x 32 sheet.
    content.writeAtlas("atlas/sheet.plist",
                       {{"apple.png", "{{2,4},{10,6}}", false, "{1,-1}", "{14,10}"},
                        {"knife.png", "{{20,0},{10,6}}", true, "{0,0}", ""}},
                       "sheet.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/sheet.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("atlas/sheet.plist"));

    SpriteFrame* apple = frames().getSpriteFrameByName("apple.png");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->getRect(), (Rect{2, 4, 10, 6}));
    EXPECT_FALSE(apple->isRotated());
    EXPECT_EQ(apple->getOffset(), (Vec2{1, -1}));
    EXPECT_EQ(apple->getOriginalSize(), (Size{14, 10}));
    // The offset is measured from the centre of the untrimmed picture: x is (14 - 10) / 2 + 1 = 3
    // and y is (10 - 6) / 2 - 1 = 1.
    EXPECT_EQ(apple->getTrimmedOrigin(), (Vec2{3, 1}));
    // The atlas names its texture as plain sheet.png, which is looked up beside the atlas, so the
    // key carries the atlas/ folder.
    EXPECT_EQ(apple->getTexture(), TextureCache::instance().getTextureForKey("atlas/sheet.png"));

    SpriteFrame* knife = frames().getSpriteFrameByName("knife.png");
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->isRotated());
    // The size stays 10 x 6 although the frame is rotated: sizes describe the upright picture, not
    // the block in the sheet.
    EXPECT_EQ(knife->getOriginalSize(), (Size{10, 6})); // no sourceSize: untrimmed
    EXPECT_EQ(frames().getSpriteFrameByName("pear.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToTheAtlasNameOrIsGiven)
{
    content.writePng("fruit.png", 16, 16);
    content.writePng("other.png", 32, 32);
    // With no texture name in the metadata, the atlas's own name with a .png ending is used. The
    // two images differ in width, 16 and 32, so the width tells which one was taken.
    content.writeAtlas("fruit.plist", {{"a.png", "{{0,0},{8,8}}"}}, "");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("fruit.plist"));
    EXPECT_EQ(frames().getSpriteFrameByName("a.png")->getTexture()->getPixelsWide(), 16);

    // The metadata names an image that does not exist, so loading can succeed only if the texture
    // given as argument wins over it.
    content.writeAtlas("given.plist", {{"b.png", "{{0,0},{8,8}}"}}, "nonexistent.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("given.plist", "other.png"));
    EXPECT_EQ(frames().getSpriteFrameByName("b.png")->getTexture()->getPixelsWide(), 32);
}

TEST_F(SpriteFrameCacheTest, RemovingAFileDropsOnlyTheFramesStillItsOwn)
{
    content.writePng("t.png", 16, 16);
    content.writeAtlas("one.plist", {{"shared.png", "{{0,0},{4,4}}"}, {"only.png", "{{4,0},{4,4}}"}}, "t.png");
    // Both atlases define shared.png with different rects, so the rect shows which file owns the
    // name; the later load takes it over.
    content.writeAtlas("two.plist", {{"shared.png", "{{8,8},{4,4}}"}}, "t.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("one.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("two.plist"));
    EXPECT_EQ(frames().getSpriteFrameByName("shared.png")->getRect().origin, (Vec2{8, 8}));

    // The RefPtr holds its own reference, so the frame outlives its removal from the cache and can
    // still be read below.
    RefPtr<SpriteFrame> kept = frames().getSpriteFrameByName("only.png");
    frames().removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(frames().getSpriteFrameByName("only.png"), nullptr);
    ASSERT_NE(frames().getSpriteFrameByName("shared.png"), nullptr); // two.plist's
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("one.plist"));
    EXPECT_EQ(kept->getRect().size, (Size{4, 4})); // a holder keeps its frame

    // Loaded again after removal, the file registers its frames again.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("one.plist"));
    EXPECT_NE(frames().getSpriteFrameByName("only.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingAFileThatHasGoneFromTheDiskStillWorks)
{
    content.writePng("sub/t.png", 8, 8);
    // write returns the path on disk, which is needed to delete the file behind the cache's back.
    std::string path = content.writeAtlas("sub/gone.plist", {{"g.png", "{{0,0},{4,4}}"}}, "t.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sub/gone.plist"));
    std::filesystem::remove(path);
    // The property list can no longer be read, so the names to drop must come from what the cache
    // kept when it loaded the file.
    frames().removeSpriteFramesFromFile("sub/gone.plist");
    EXPECT_EQ(frames().getSpriteFrameByName("g.png"), nullptr);
}

// One row of the refusal table: name becomes the test's suffix, text the whole property list.
struct BadAtlas {
    const char* name;
    std::string text;
};
// Lets GoogleTest print a failing row by its name instead of its XML.
void PrintTo(const BadAtlas& row, std::ostream* out)
{
    *out << row.name;
}

// The default texture is the one the refusal test writes, so a row that keeps it must be refused
// for its frames.
std::string atlas(const std::vector<AtlasFrame>& f, const std::string& texture = "t.png")
{
    return ContentFixture::atlasText(f, texture);
}

// Takes the raw value of the f.png key, which lets a row give wrong types or leave keys out;
// AtlasFrame cannot express those.
std::string frameEntry(const std::string& body)
{
    return ContentFixture::plistDict(
        "<key>frames</key><dict><key>f.png</key>" + body +
        "</dict><key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict>");
}

class SpriteFrameCacheRefuses : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BadAtlas> { };

TEST_P(SpriteFrameCacheRefuses, TheWholeFile)
{
    // The bounds rows are worked out against this size, 32 wide and 16 high, so changing it can
    // make them valid.
    content.writePng("t.png", 32, 16);
    content.write("bad.plist", GetParam().text);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("bad.plist"));
    // Refusal is all or nothing: good frames that stand before or after a malformed one must not
    // stay registered either.
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("bad.plist"));
}

// RectOutsideTexture ends at 30 + 4 = 34, past the width of 32. RotatedBlockOutsideTexture would
// fit upright as 20 x 8, but turned it is 8 wide and 20 high, more than the 16 rows there are. In
// OneBadFrameAmongGoodOnes, b.png is 40 high and sits between two valid frames.
INSTANTIATE_TEST_SUITE_P(
    Atlases, SpriteFrameCacheRefuses,
    ::testing::Values(BadAtlas{"NotAPlist", "frames: apple"},
                      BadAtlas{"RootIsAnArray", "<plist><array><string>x</string></array></plist>"},
                      BadAtlas{"NoFrames", ContentFixture::plistDict("<key>metadata</key><dict/>")},
                      BadAtlas{"FramesNotADict", ContentFixture::plistDict("<key>frames</key><string>x</string>")},
                      BadAtlas{"FrameNotADict", frameEntry("<string>{{0,0},{4,4}}</string>")},
                      BadAtlas{"FrameWithoutRect", frameEntry("<dict><key>rotated</key><false/></dict>")},
                      BadAtlas{"RectCutShort", atlas({{"f.png", "{{0,0},{4}}"}})},
                      BadAtlas{"NegativeRect", atlas({{"f.png", "{{-1,0},{4,4}}"}})},
                      BadAtlas{"RectOutsideTexture", atlas({{"f.png", "{{30,0},{4,4}}"}})},
                      BadAtlas{"RotatedBlockOutsideTexture", atlas({{"f.png", "{{0,0},{20,8}}", true}})},
                      BadAtlas{"OffsetNotAPoint", atlas({{"f.png", "{{0,0},{4,4}}", false, "{1;2}"}})},
                      BadAtlas{"SourceSizeNotASize", atlas({{"f.png", "{{0,0},{4,4}}", false, "{0,0}", "{4}"}})},
                      BadAtlas{"RotatedNotABool",
                               frameEntry("<dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                          "<key>rotated</key><string>yes</string></dict>")},
                      BadAtlas{
                          "OneBadFrameAmongGoodOnes",
                          atlas({{"a.png", "{{0,0},{4,4}}"}, {"b.png", "{{0,0},{4,40}}"}, {"c.png", "{{4,0},{4,4}}"}})},
                      BadAtlas{"TextureMissing", atlas({{"f.png", "{{0,0},{4,4}}"}}, "absent.png")},
                      BadAtlas{"TextureNameClimbsOut", atlas({{"f.png", "{{0,0},{4,4}}"}}, "../t.png")},
                      BadAtlas{"TextureNameAbsolute", atlas({{"f.png", "{{0,0},{4,4}}"}}, "/etc/t.png")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SpriteFrameCacheTest, MissingAtlasIsRefused)
{
    EXPECT_FALSE(frames().addSpriteFramesWithFile("absent.plist"));
    frames().removeSpriteFramesFromFile("absent.plist"); // nothing to do, nothing breaks
}

// The rotated mapping, checked on pixels: the atlas holds a picture turned 90 degrees
// clockwise; sampling the texture where the quad's corners say must give back the
// picture the right way up.
TEST_F(SpriteFrameCacheTest, RotatedFrameCornersGiveThePictureBackUpright)
{
    constexpr int w = 3, h = 2; // the picture, as the game sees it
    // Gives each of the six pixels its own red byte, from 0x10 at (0, 0) to 0x60 at (2, 1), so a
    // swapped or mirrored axis cannot pass.
    auto picture = [](int u, int v) { return 0x10000000u * std::uint32_t(1 + u + 3 * v) | 0xFFu; };
    // Block origin (5, 1); picture (u, v) sits at block (h - 1 - v, u).
    content.writePng("r.png", 10, 6, [&](int x, int y) {
        // Inverts the mapping above: the block is h wide and w high, u is by and v is h - 1 - bx.
        // Picture pixel (0, 0) lands on block (1, 0), which is sheet pixel (6, 1). Pixels outside
        // the block are 0, so sampling beside it shows up as a mismatch.
        int bx = x - 5, by = y - 1;
        if (bx < 0 || bx >= h || by < 0 || by >= w)
            return 0u;
        return picture(by, h - 1 - bx);
    });
    content.writeAtlas("r.plist", {{"r", "{{5,1},{3,2}}", true}}, "r.png");
    // Must come before the atlas is loaded, or the texture would have a size but no pixels to
    // sample.
    TextureCache::instance().setKeepPixels(true);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("r.plist"));
    SpriteFrame* frame = frames().getSpriteFrameByName("r");
    ASSERT_NE(frame, nullptr);
    const auto& px = frame->getTexture()->getPixels();
    // Guards the indexing below: ten by six pixels of four bytes each.
    ASSERT_EQ(px.size(), 10u * 6u * 4u);

    // As used below, corner 0 is the quad's bottom left, corner 1 its bottom right and corner 3
    // its top left, in texture pixels.
    auto corners = quadTextureCorners(frame->getRect(), frame->isRotated());
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            // The pixel centre in the quad's local space (y up), then in the texture.
            float s = (float(u) + 0.5f) / float(w);
            // v counts rows from the top while t rises from the bottom, so v = 0 gives 0.75 and v
            // = 1 gives 0.25.
            float t = (float(h - v) - 0.5f) / float(h);
            // Walks from corner 0 along the two edges. For picture pixel (0, 0), s is 1/6 and t is
            // 0.75; from corner (5, 1) with edges (0, 3) and (2, 0) that gives (6.5, 1.5), the
            // centre of sheet pixel (6, 1). Aiming at centres keeps the truncation to int clear of
            // pixel borders.
            Vec2 at = corners[0] + (corners[1] - corners[0]) * s + (corners[3] - corners[0]) * t;
            int x = int(at.x), y = int(at.y);
            std::size_t i = (std::size_t(y) * 10 + std::size_t(x)) * 4;
            // Packs the bytes as 0xRRGGBBAA, the order writePng took them apart in, so the value
            // compares directly with picture().
            std::uint32_t got =
                std::uint32_t(px[i]) << 24 | std::uint32_t(px[i + 1]) << 16 | std::uint32_t(px[i + 2]) << 8 | px[i + 3];
            EXPECT_EQ(got, picture(u, v)) << "picture pixel (" << u << "," << v << ")";
        }
    }
}

} // namespace
} // namespace zen::test
