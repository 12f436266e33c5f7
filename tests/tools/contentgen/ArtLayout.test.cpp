// The placeholder art where the boards' layouts put pictures next to each other: what
// a picture draws must leave its neighbours readable. Read from the build's content,
// with the positions the boards use (design points, y up).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

Image Load(const std::string& name)
{
    Image image;
    int channels = 0;
    const std::string path = (fs::path(ZESTORA_CONTENT_DIR) / name).string();
    if (unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4)) {
        image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
        stbi_image_free(pixels);
    }
    return image;
}

// Where a picture's drawn pixels lie on the board, centred at (cx, cy).
struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box DrawnBox(const Image& image, float cx, float cy)
{
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] <= 32)
                continue;
            const float wx = cx - image.width / 2.0f + x, wy = cy + image.height / 2.0f - y;
            box.left = std::min(box.left, wx);
            box.right = std::max(box.right, wx + 1);
            box.bottom = std::min(box.bottom, wy - 1);
            box.top = std::max(box.top, wy);
        }
    }
    return box;
}

// The width of a text in a bitmap font, as a label lays it out (the sum of advances).
int TextWidth(const std::string& font, const std::string& text)
{
    std::ifstream in(fs::path(ZESTORA_CONTENT_DIR) / font);
    std::map<int, int> advance;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("char id="))
            continue;
        const int id = std::stoi(line.substr(8));
        advance[id] = std::stoi(line.substr(line.find("xadvance=") + 9));
    }
    int width = 0;
    for (char c : text)
        width += advance[static_cast<unsigned char>(c)];
    return width;
}

// The continue prompt's Video button (170 x 64 at (260, 80) of the frame) covers the
// lower part of the reward picture (110 x 110 at (260, 140)): the caption, white like
// the picture, must stand above it.
TEST(ArtLayout, TheRewardCaptionStandsAboveTheVideoButton)
{
    for (const char* name : {"Gift_1.png", "Gift_2.png"}) {
        const Image gift = Load(name);
        ASSERT_EQ(gift.width, 110) << name;
        const int coveredFrom = 140 + gift.height / 2 - (80 + 64 / 2); // picture rows from the top
        int white = 0;
        // Inside the card's border, which is white too.
        for (int y = coveredFrom; y < gift.height - 12; ++y)
            for (int x = 12; x < gift.width - 12; ++x) {
                const unsigned char* p = gift.at(x, y);
                white += p[0] > 235 && p[1] > 235 && p[2] > 235 && p[3] > 200;
            }
        EXPECT_EQ(white, 0) << name << ": white drawn under the button";
    }
}

// The target board: "Total" anchored left at x 290, the total anchored right at 520.
TEST(ArtLayout, ASevenDigitTotalClearsTheTotalCaption)
{
    const Image caption = Load("ui_zi_4.png");
    ASSERT_GT(caption.width, 0);
    const Box drawn = DrawnBox(caption, 290 + caption.width / 2.0f, 230);
    const int digits = TextWidth("sz2.fnt", "9999999");
    EXPECT_LT(drawn.right + 4, 520 - digits)
        << "the caption ends at " << drawn.right << ", the total starts at " << 520 - digits;
}

// The final results of the level mode, a new record: "New Record!" at (400, Yb + 30),
// the NEW stamp at (530, Yb + 10), the rank caption at (400, Yb).
TEST(ArtLayout, TheNewRecordCaptionAndStampClearTheirNeighbours)
{
    const Image caption = Load("ui_zi_8.png"), stamp = Load("new1.png"), rank = Load("ui-1.png");
    ASSERT_GT(caption.width * stamp.width * rank.width, 0);
    const Box captionBox = DrawnBox(caption, 400, 30), stampBox = DrawnBox(stamp, 530, 10),
              rankBox = DrawnBox(rank, 400, 0);
    EXPECT_FALSE(stampBox.overlaps(captionBox)) << "the stamp over New Record!";
    EXPECT_FALSE(stampBox.overlaps(rankBox)) << "the stamp over the rank caption";
    EXPECT_FALSE(captionBox.overlaps(rankBox)) << "New Record! over the rank caption";
}

// The rank percentage is right-aligned at x 480 (485 in the level mode's final results)
// over a caption centred at 400: the word after it must start a gap further on.
TEST(ArtLayout, TheWordAfterTheRankPercentageKeepsItsDistance)
{
    for (const char* name : {"ui-1.png", "ui-2.png", "ui-2-2.png"}) {
        const Image caption = Load(name);
        ASSERT_GT(caption.width, 0) << name;
        // Only the first line's right half: "You beat" lies left, a second line below.
        Image right = caption;
        for (int y = 0; y < right.height; ++y)
            for (int x = 0; x < right.width; ++x)
                if (x < right.width / 2 + 20 || (right.height > 50 && y > right.height / 2))
                    right.rgba[(std::size_t(y) * right.width + x) * 4 + 3] = 0;
        const Box word = DrawnBox(right, 400, 0);
        EXPECT_GE(word.left, 485 + 6) << name << ": the word starts right after the percentage";
    }
}

} // namespace
