#include "engine/resources/TextureCache.h"

#include "engine/node/Sprite.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

namespace zen::test {
namespace {

class TextureCacheTest : public EngineTest {
protected:
    TextureCache& cache() { return TextureCache::instance(); }
    ContentFixture content;
};

TEST_F(TextureCacheTest, LoadsSizesOnceByNameOrFullPath)
{
    std::string path = content.writePng("img/box.png", 6, 3);
    Texture2D* byName = cache().addImage("img/box.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 6);
    EXPECT_EQ(byName->getPixelsHigh(), 3);
    EXPECT_TRUE(byName->getPixels().empty()); // headless: sizes only
    // The full path and the search-path name must lead to one entry, or the same image would be
    // held twice.
    EXPECT_EQ(cache().addImage(path), byName);
    EXPECT_EQ(cache().getTextureForKey("img/box.png"), byName);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

// The bytes of a PNG signature and header chunk claiming the given size (no data).
std::string pngHeader(unsigned width, unsigned height)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the zero bytes would end a plain C string. 0x0d is 13, the size
    // of the header data: two four-byte sides and the five bytes added below.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned v : {width, height}) {
        // PNG stores integers with the high byte first, so a width of 5 becomes 00 00 00 05.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += char((v >> shift) & 0xFF);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5); // 8-bit RGBA
    bytes += std::string("\0\0\0\0", 4); // CRC, not checked by the header read
    return bytes;
}

// One row of the refusal table: name becomes the test's suffix, bytes the whole image file.
struct BadImage {
    const char* name;
    std::string bytes;
};
// Lets GoogleTest print a failing row by its name instead of its binary bytes.
void PrintTo(const BadImage& row, std::ostream* out)
{
    *out << row.name;
}

class TextureCacheRefuses : public TextureCacheTest, public ::testing::WithParamInterface<BadImage> { };

TEST_P(TextureCacheRefuses, GivingNull)
{
    content.write("bad.png", GetParam().bytes);
    EXPECT_EQ(cache().addImage("bad.png"), nullptr);
    // The same file is tried again with pixels wanted, since the header-only read and the full
    // decode must both refuse it and leave no entry behind.
    cache().setKeepPixels(true);
    EXPECT_EQ(cache().addImage("bad.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Images, TextureCacheRefuses,
                         ::testing::Values(BadImage{"Empty", ""}, BadImage{"Text", "not an image at all"},
                                           BadImage{"CutSignature", "\x89PNG\r\n"},
                                           BadImage{"ZeroWidth", pngHeader(0, 4)},
                                           BadImage{"Huge", pngHeader(kMaxTextureSide + 1, 1)},
                                           // A few bytes cannot hold a picture of a gigabyte.
                                           BadImage{"FarTooSmallForItsSize", pngHeader(kMaxTextureSide, kMaxTextureSide)},
                                           // Plausible for its size by the pixels-per-byte bound, yet
                                           // beyond any renderer: refused before a 1 GiB decode.
                                           BadImage{"DamagedFileDeclaring16384Square",
                                                    pngHeader(16384, 16384) + std::string(8259, '\x55')},
                                           BadImage{"OneOverTheSideEveryRendererDraws",
                                                    pngHeader(kMaxTextureSide + 1, kMaxTextureSide) +
                                                        std::string(std::size_t(kMaxTextureSide) * 160, '\x55')},
                                           BadImage{"TinyFileDeclaringHugeImage",
                                                    std::string("\x89\x00\x0aP\x00HD\r\x00\x00\x9f\xff\xff\x34\xfe\x3c\x08", 17)},
                                           // stb would read past its own buffer decoding it.
                                           BadImage{"SixteenBitPnm", "P6\n2 2\n65535\n" + std::string(24, '\x7f')}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TextureCacheTest, MissingFileGivesNull)
{
    EXPECT_EQ(cache().addImage("nowhere.png"), nullptr);
    EXPECT_EQ(cache().addImage(""), nullptr);
    EXPECT_EQ(cache().getTextureForKey("nowhere.png"), nullptr);
}

TEST_F(TextureCacheTest, HeaderOnlyImageHasASizeButNoPixels)
{
    // Headless reads only the header, so an image whose data is cut off still has a
    // size; decoding it for pixels fails, and then there is no texture.
    content.write("cut.png", pngHeader(5, 7));
    Texture2D* texture = cache().addImage("cut.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    // Drops the size-only texture, so that the next call is a first load with pixels and not a hit
    // on the existing entry.
    cache().removeAllTextures();
    cache().setKeepPixels(true);
    EXPECT_EQ(cache().addImage("cut.png"), nullptr);
}

TEST_F(TextureCacheTest, KeepPixelsDecodesRgbaRowsFromTheTop)
{
    // Only the top right pixel differs. With rows from the top it fills bytes 4 to 7; with rows
    // from the bottom it would fill bytes 12 to 15.
    content.writePng("px.png", 2, 2, [](int x, int y) { return x == 1 && y == 0 ? 0x11223344u : 0xFFFFFFFFu; });
    Texture2D* sizeOnly = cache().addImage("px.png");
    ASSERT_NE(sizeOnly, nullptr);
    ASSERT_TRUE(sizeOnly->getPixels().empty());
    cache().setKeepPixels(true);
    // The same texture, now with its pixels.
    Texture2D* texture = cache().addImage("px.png");
    // The pixels are added to the existing object, so whoever already holds the pointer sees them
    // too.
    ASSERT_EQ(texture, sizeOnly);
    const auto& px = texture->getPixels();
    ASSERT_EQ(px.size(), 16u);
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin() + 4, px.begin() + 8)),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(px[0], 0xFF);
}

// The PNG decoder must give exactly the pixels stb_image gives for every layout the
// content tools write, or every screenshot would change.
TEST_F(TextureCacheTest, SizesComeFromTheHeaderWhereverItLies)
{
    // Without pixels only a file's first bytes are read: a PNG's header is at its
    // start, but a JPEG may carry metadata segments before its frame header, past
    // those bytes.
    std::string jpeg;
    const std::vector<std::uint8_t> grey(std::size_t(9) * 6 * 3, 128);
    ASSERT_TRUE(stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
        },
        &jpeg, 9, 6, 3, grey.data(), 90));
    std::string metadata;
    for (int i = 0; i < 2; ++i) {
        std::string segment = "\xFF\xEF\xFF\xFF"; // APP15, the longest a segment may be
        segment.append(0xFFFF - 2, '\0');
        metadata += segment;
    }
    jpeg.insert(2, metadata); // after the start-of-image marker
    content.write("late header.jpg", jpeg);
    content.writePng("large.png", 600, 300, [](int x, int y) { return std::uint32_t(x * 2654435761u ^ y * 40503u); });

    struct Case {
        const char* file;
        int width, height;
    };
    for (const bool keepPixels : {false, true}) {
        cache().removeAllTextures();
        cache().setKeepPixels(keepPixels);
        for (const Case c : {Case{"late header.jpg", 9, 6}, Case{"large.png", 600, 300}}) {
            Texture2D* texture = cache().addImage(c.file);
            ASSERT_NE(texture, nullptr) << c.file << (keepPixels ? " with pixels" : "");
            EXPECT_EQ(texture->getPixelsWide(), c.width) << c.file;
            EXPECT_EQ(texture->getPixelsHigh(), c.height) << c.file;
            EXPECT_EQ(texture->getPixels().size(), keepPixels ? std::size_t(c.width) * c.height * 4 : 0u) << c.file;
        }
    }
    cache().setKeepPixels(false);
}

TEST(ImageDecoder, ReadsEightBitPnmAsBefore)
{
    const std::string pnm = "P6\n2 1\n255\n" + std::string("\x01\x02\x03\x04\x05\x06", 6);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pnm.data());
    const auto decoded = decodeImageRGBA(bytes, pnm.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

// The PNG decoder must give exactly the pixels stb_image gives for every layout the
// content tools write, or every screenshot would change.
class DecoderMatchesStb : public ::testing::TestWithParam<int> { };

TEST_P(DecoderMatchesStb, PixelForPixel)
{
    const int channels = GetParam();
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    std::vector<std::uint8_t> source(std::size_t(kWidth) * kHeight * channels);
    // The values wrap at 256 and drift slowly, so neighbouring pixels and rows differ and a
    // misplaced byte is noticed.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(i * 37 + i / 5);
    std::vector<unsigned char> file;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through the context pointer.
    const auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(to)->insert(static_cast<std::vector<unsigned char>*>(to)->end(), bytes,
                                                             bytes + size);
    };
    ASSERT_TRUE(stbi_write_png_to_func(append, &file, kWidth, kHeight, channels, source.data(), kWidth * channels));
    const unsigned char* png = file.data();
    const int length = int(file.size());
    int width = 0, height = 0, found = 0;
    // The final 4 asks for RGBA whatever the file holds, matching the decoder's output; found
    // receives the file's own channel count.
    stbi_uc* expected = stbi_load_from_memory(png, length, &width, &height, &found, 4);
    const auto decoded = decodeImageRGBA(png, std::size_t(length));
    ASSERT_NE(expected, nullptr);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, kWidth);
    EXPECT_EQ(decoded->height, kHeight);
    EXPECT_EQ(decoded->rgba, std::vector<std::uint8_t>(expected, expected + std::size_t(kWidth) * kHeight * 4));
    // The buffer belongs to stb and is released after the comparison has copied it.
    stbi_image_free(expected);
}

// In stb's terms these are grey, grey with alpha, RGB and RGBA.
INSTANTIATE_TEST_SUITE_P(Channels, DecoderMatchesStb, ::testing::Values(1, 2, 3, 4),
                         [](const auto& row) { return std::to_string(row.param) + "Channels"; });

TEST_F(TextureCacheTest, ImagesDecodedAheadAreTheImagesLoadedOnDemand)
{
    // The product overflows for larger coordinates; unsigned arithmetic wraps, so the pattern
    // stays well defined.
    const auto pattern = [](int x, int y) { return 0x10203040u * std::uint32_t(x + 3 * y + 1); };
    content.writePng("a.png", 9, 5, pattern);
    content.writePng("b.png", 4, 4);
    content.write("cut.png", pngHeader(5, 7));
    cache().setKeepPixels(true);
    // A copy, not a reference, because the texture it comes from is dropped on the next line.
    const std::vector<std::uint8_t> onDemand = cache().addImage("a.png")->getPixels();
    cache().removeAllTextures();

    // The cut and the missing file are in the batch on purpose: they must neither stop the others
    // nor turn into textures.
    cache().decodeAhead({"a.png", "b.png", "cut.png", "nowhere.png"});
    Texture2D* ahead = cache().addImage("a.png");
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->getPixelsWide(), 9);
    EXPECT_EQ(ahead->getPixels(), onDemand);
    EXPECT_EQ(cache().addImage("a.png"), ahead);
    EXPECT_EQ(cache().addImage("cut.png"), nullptr); // undecodable either way
    EXPECT_EQ(cache().addImage("nowhere.png"), nullptr);
    // Only a.png counts: b.png was listed for decoding ahead, but an image becomes a texture when
    // addImage asks for it.
    EXPECT_EQ(cache().getTextureCount(), 1u);
    // b.png was never asked for: its pixels go with the cache's contents.
    cache().removeAllTextures();

    // Workers stopped by a newer batch leave what they did not reach to addImage.
    cache().decodeAhead({"a.png", "b.png"});
    // The empty batch replaces the one just started. How far the workers got depends on timing, so
    // the checks below must hold whether an image was finished, stopped or not begun.
    cache().decodeAhead({});
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    EXPECT_EQ(cache().addImage("a.png")->getPixels(), onDemand);
}

TEST_F(TextureCacheTest, DecodingAheadKeepsToItsBudget)
{
    // Six 32x32 images of 4 KiB of pixels each; room for two at a time.
    constexpr std::uint64_t kImageBytes = 32 * 32 * 4;
    std::vector<std::string> files;
    std::vector<std::vector<std::uint8_t>> onDemand;
    cache().setKeepPixels(true);
    for (int i = 0; i < 6; ++i) {
        files.push_back("big" + std::to_string(i) + ".png");
        content.writePng(files.back(), 32, 32, [i](int x, int y) { return 0x01020304u * std::uint32_t(x + y + i + 1); });
        onDemand.push_back(cache().addImage(files.back())->getPixels());
    }
    cache().removeAllTextures();

    cache().decodeAhead(files, 2 * kImageBytes + kImageBytes / 2);
    // Give the workers time to fill the budget before anything is taken.
    for (int wait = 0; wait < 200 && cache().decodeAheadPeakBytes() < 2 * kImageBytes; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 6; ++i) {
        Texture2D* texture = cache().addImage(files[std::size_t(i)]);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->getPixels(), onDemand[std::size_t(i)]) << i; // over the budget: decoded on demand
    }
    EXPECT_LE(cache().decodeAheadPeakBytes(), 2 * kImageBytes);
    EXPECT_GT(cache().decodeAheadPeakBytes(), 0u);
}

TEST_F(TextureCacheTest, RemovingUnusedKeepsWhatSpritesHold)
{
    content.writePng("held.png", 4, 4);
    content.writePng("loose.png", 4, 4);
    Sprite* sprite = Sprite::create("held.png");
    ASSERT_NE(sprite, nullptr);
    // The scene now keeps the sprite alive, and with it the texture, once the pool releases its
    // reference.
    scene()->addChild(sprite);
    ASSERT_NE(cache().addImage("loose.png"), nullptr);
    director().stepFrame(); // the pool lets go of the sprite's creation reference
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("loose.png"), nullptr);
    // loose.png had no holder besides the cache and went; the held texture must be the very object
    // the sprite draws with, not a reloaded one.
    EXPECT_EQ(cache().getTextureForKey("held.png"), sprite->getTexture());

    // Dropping everything leaves the sprite's texture alive with the sprite.
    cache().removeAllTextures();
    // The cache gives up its own reference only; the sprite's keeps the texture readable on the
    // next line.
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 4);
}

} // namespace
} // namespace zen::test
