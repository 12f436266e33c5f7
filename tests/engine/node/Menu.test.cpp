// Menus and their buttons: which touches fire an item, what a held item shows, and
// a menu that leaves the screen while held. Image buttons are made from image files.
#include "engine/node/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <string>
#include <vector>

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

TEST_F(MenuItemImageTest, EachKindSaysWhetherItIsAMenuOrAnItem)
{
    Node* plain = Node::create();
    Layer* layer = Layer::create();
    MenuItem* item = MenuItem::create(nullptr);
    MenuItemSprite* sprite = MenuItemSprite::create(Node::create(), nullptr, nullptr, nullptr);
    MenuItemImage* image = MenuItemImage::create("up.png", "down.png", nullptr);
    Menu* menu = Menu::create({});
    ASSERT_TRUE(item && sprite && image && menu);
    const struct {
        Node* node;
        bool isMenu, isItem;
    } rows[] = {{plain, false, false}, {layer, false, false}, {item, false, true},
                {sprite, false, true}, {image, false, true},  {menu, true, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.node->asMenu() != nullptr, row.isMenu) << row.node->typeName();
        EXPECT_EQ(row.node->asMenuItem() != nullptr, row.isItem) << row.node->typeName();
        EXPECT_EQ(row.node->asMenu(), dynamic_cast<Menu*>(row.node)) << row.node->typeName();
        EXPECT_EQ(row.node->asMenuItem(), dynamic_cast<MenuItem*>(row.node)) << row.node->typeName();
    }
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

// --- Touches on a menu -------------------------------------------------------------

class MenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node* look = Node::create();
        look->setContentSize({120, 60});
        m_Item = MenuItemSprite::create(look, nullptr, nullptr, [this](Ref*) { ++m_Fired; });
        m_Item->setPosition(400, 240);
        m_Menu = Menu::create({m_Item});
        m_Menu->setPosition(0, 0);
        scene()->addChild(m_Menu, 1);
    }

    EventDispatcher& events() { return director().getEventDispatcher(); }
    // View coordinates of a design point in the default 800 x 480 view.
    static Vec2 view(float x, float y) { return {x, 480 - y}; }
    void tap(float x, float y)
    {
        events().touchBegan(view(x, y));
        events().touchMoved(view(x, y));
        events().touchEnded(view(x, y));
    }
    // A claiming, swallowing listener on a node below the menu, logging its touches.
    void listenBelow(const std::string& name)
    {
        Node* node = Node::create();
        scene()->addChild(node, 0);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*) {
            m_Log.push_back(name + ".began");
            return true;
        };
        events().addEventListenerWithSceneGraphPriority(listener, node);
    }

    std::vector<std::string> m_Log;
    MenuItem* m_Item = nullptr;
    Menu* m_Menu = nullptr;
    int m_Fired = 0;
};

TEST_F(MenuTest, ItemFiresWhenTheTouchEndsInsideIt)
{
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
    tap(100, 100); // outside: not claimed
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, TouchThatLeavesTheItemDoesNotFire)
{
    events().touchBegan(view(400, 240));
    events().touchMoved(view(700, 400));
    events().touchEnded(view(700, 400));
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, ItemDisabledBeforeReleaseDoesNotFire)
{
    events().touchBegan(view(400, 240));
    m_Item->setEnabled(false);
    events().touchEnded(view(400, 240));
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, DisabledOrHiddenMenuIgnoresTouches)
{
    m_Menu->setEnabled(false);
    tap(400, 240);
    m_Menu->setEnabled(true);
    m_Menu->setVisible(false);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, AnItemNotYetGrownInTakesNoTouchEvenOnItsPoint)
{
    // Result boards hold their buttons at scale 0 until the board's rows are shown.
    m_Item->setScale(0.0f);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 0);
    m_Item->setScale(1.0f);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, MenuSwallowsTheTouchesItClaims)
{
    listenBelow("below");
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
    EXPECT_TRUE(m_Log.empty());
    tap(50, 50);
    EXPECT_EQ(m_Log.front(), "below.began");
}

TEST_F(MenuTest, ItemRemovingItsMenuWhenFiredIsSafe)
{
    m_Item->setCallback([this](Ref*) {
        ++m_Fired;
        m_Menu->removeFromParentAndCleanup(true);
    });
    tap(400, 240);
    director().stepFrame();
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

// A menu that leaves the screen while an item is held (its scene replaced, the
// board it sits on removed) never hears that touch end.
TEST_F(MenuTest, MenuGoneWhileAnItemIsHeldLeavesNothingBehind)
{
    const std::size_t before = Node::liveCount();
    events().touchBegan(view(400, 240));
    m_Menu->removeFromParentAndCleanup(true);
    director().stepFrame();
    events().touchEnded(view(400, 240));
    director().stepFrame();
    EXPECT_EQ(Node::liveCount(), before - 3); // the menu, its item and the item's look
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, MenuTakenOffWhileHeldHearsTouchesWhenBack)
{
    m_Menu->retain();
    events().touchBegan(view(400, 240));
    m_Menu->removeFromParentAndCleanup(true);
    events().touchEnded(view(400, 240));
    EXPECT_EQ(m_Fired, 0);
    scene()->addChild(m_Menu, 1);
    m_Menu->release();
    EXPECT_FALSE(m_Item->isSelected());
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, PressedLookShowsWhileHeld)
{
    Node* normal = Node::create();
    normal->setContentSize({50, 50});
    Node* pressed = Node::create();
    auto* button = MenuItemSprite::create(normal, pressed, nullptr, nullptr);
    button->setPosition(100, 100);
    auto* menu = Menu::create({button});
    menu->setPosition(0, 0);
    scene()->addChild(menu, 5);
    events().touchBegan(view(100, 100));
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    events().touchEnded(view(100, 100));
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_TRUE(normal->isVisible());
}

} // namespace
} // namespace zen::test
