// The account-deletion dialog as the player sees it, in a picture taken headlessly
// over the real main menu: the dimming layer darkens the menu, the board on it is
// drawn as its picture is, not see-through.
#include "desktop/DesktopTestSupport.h"
#include "desktop/GameRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace desktop;
using namespace desktop::test;

struct DialogPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    explicit DialogPicture(const std::string& file)
    {
        int channels = 0;
        pixels.reset(stbi_load(file.c_str(), &width, &height, &channels, 4));
    }
    // RGBA at (x, y), y from the top.
    std::array<int, 4> at(int x, int y) const
    {
        const stbi_uc* p = pixels.get() + (std::size_t(y) * width + std::size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

class DeleteAccountPictureTest : public ::testing::Test {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }

    // The main menu for 1.2 s, the dialog opened at frame 10 when asked; the picture
    // at 1.2 s, once the board has grown in.
    std::string shoot(bool openDialog, const std::string& name)
    {
        Options options;
        options.headless = true;
        options.dataDir = m_Data.path().string();
        options.screenshotFile = m_Work.file(name);
        options.screenshotAt = 1.2;
        std::ostringstream out;
        std::ostringstream err;
        GameRun run(options, {}, out, err);
        EXPECT_TRUE(run.prepare(false)) << err.str();
        run.deliverLive({0, InputType::View, 800, 480});
        while (!run.done()) {
            if (openDialog && run.frames() == 10)
                run.deliverLive({10, InputType::TouchDown, 760, 30}); // the delete button at (760, 450)
            if (openDialog && run.frames() == 12)
                run.deliverLive({12, InputType::TouchUp, 760, 30});
            run.takeScreenshotIfDue();
            run.step();
        }
        EXPECT_EQ(run.finish(), 0) << err.str();
        GameGlobalMgr::instance()->ResetToUnloadedState();
        return options.screenshotFile;
    }

    TempFolder m_Data;
    TempFolder m_Work;
};

TEST_F(DeleteAccountPictureTest, TheBoardIsOpaqueOnItsDimmingLayer)
{
    const DialogPicture menu(shoot(false, "menu.png"));
    const DialogPicture dialog(shoot(true, "dialog.png"));
    const DialogPicture board(std::string(ZESTORA_CONTENT_DIR) + "/DeleteAccount/DeleteAccount_Boad.png");
    ASSERT_TRUE(menu.pixels && dialog.pixels && board.pixels);

    // The board's centre is at (400, 340) in design points (y up), at its own size.
    int compared = 0;
    for (const auto& [x, y] : {std::pair{400, 250}, {400, 400}, {300, 360}, {250, 440}, {520, 230}}) {
        const auto picture = board.at(x - 400 + board.width / 2, 340 + board.height / 2 - y);
        if (picture[3] != 255)
            continue; // a see-through part of the picture shows what lies under it
        ++compared;
        const auto shown = dialog.at(x, 480 - y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(shown[c] - picture[c]), 1) << "(" << x << ", " << y << ") channel " << c;
    }
    EXPECT_GE(compared, 3);

    // Outside the board the menu is dimmed by a translucent black, not hidden.
    const auto before = menu.at(60, 240);
    const auto after = dialog.at(60, 240);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(after[c], before[c] * (255 - 140) / 255, 2) << "channel " << c;
    }
}

} // namespace
