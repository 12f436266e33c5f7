// Image buttons made from image files.
#include "engine/node/Menu.h"

#include "engine/node/Sprite.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

namespace zen::test {
namespace {

class MenuItemImageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        content.writePng("up.png", 40, 20);
        content.writePng("down.png", 30, 10);
        content.writePng("off.png", 20, 20);
    }
    // A touch at design point p (no view: view y runs down from the top).
    void touch(Vec2 p, bool end)
    {
        Vec2 view{p.x, 480 - p.y};
        end ? director().getEventDispatcher().touchEnded(view) : director().getEventDispatcher().touchBegan(view);
    }
    ContentFixture content;
};

TEST_F(MenuItemImageTest, ShowsThePressedImageWhileHeldAndFiresOnRelease)
{
    int fired = 0;
    MenuItemImage* item = MenuItemImage::create("up.png", "down.png", [&](Ref*) { ++fired; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), (Size{40, 20})); // the normal image's
    Menu* menu = Menu::create({item});
    scene()->addChild(menu);
    item->setPosition(0, 0); // the menu's origin is the window centre

    touch({400, 240}, false);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touch({400, 240}, true);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuItemImageTest, DisabledImageShowsWhenDisabled)
{
    MenuItemImage* item = MenuItemImage::create("up.png", "down.png", "off.png", nullptr);
    ASSERT_NE(item, nullptr);
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
}

TEST_F(MenuItemImageTest, MissingImages)
{
    // Without its normal image there is no button.
    EXPECT_EQ(MenuItemImage::create("absent.png", "down.png", nullptr), nullptr);
    EXPECT_EQ(MenuItemImage::create("", "down.png", nullptr), nullptr);
    // A missing pressed image leaves the normal one showing when pressed.
    MenuItemImage* item = MenuItemImage::create("up.png", "absent.png", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

} // namespace
} // namespace zen::test
